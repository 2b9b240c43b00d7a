#pragma once

#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/Json.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// The mute toggle. The setting lives only in the store (StoreKeys::Sfx: 1 on, anything else
// off, absent on); muting leaves the effects alone and switches the audio mixer between two
// mix presets. The mixer follows the setting when a toggle starts and on every tap; with no
// toggle on the first screen, SfxMixer::ApplyStoredState brings it there at launch.
class SfxButton : public Component {
public:
    // What the toggle shows and the mixer does for one setting.
    struct State {
        std::string snapshot;  // mix preset of the audio mixer
        std::string sprite;    // picture of the icon

        friend bool operator==(const State&, const State&) = default;

        // {"snapshot":"SfxOn","sprite":"Icons/SoundOn"}; missing keys stay empty.
        static State FromJson(const json::Json& object, std::string_view what);
    };

    // The toggle's icon; when not set, the image on this element at Awake.
    WeakRef<Image> icon;
    State sfxOn;
    State sfxOff;

    static bool IsOn();
    static void SetIsOn(bool on);
    // Switches the mixer at once to the state's preset for the stored setting.
    static void ApplyMixer(const State& on, const State& off);

    // The tap: flips the stored setting, then UpdateState. A Button on this element calls it.
    void ChangeState();
    // Mixer and icon to the stored setting.
    void UpdateState();

protected:
    void Awake() override;
    void Start() override { UpdateState(); }
};

}  // namespace sevenfold
