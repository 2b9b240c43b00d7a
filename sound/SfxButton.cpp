/*
 * Turns a tap into a stored setting, then derives both the mixer preset and the icon from what the
 * store holds. The button keeps no on/off flag of its own.
 */
#include "sound/SfxButton.hpp"

#include "platform/Button.hpp"
#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {

SfxButton::State SfxButton::State::FromJson(const json::Json& object, std::string_view what) {
    State state;
    json::Read(object, "snapshot", state.snapshot, what);
    json::Read(object, "sprite", state.sprite, what);
    return state;
}

bool SfxButton::IsOn() {
    return Services::Store().GetInt(StoreKeys::Sfx, 1) == 1;
}

void SfxButton::SetIsOn(bool on) {
    Services::Store().SetInt(StoreKeys::Sfx, on ? 1 : 0);
}

void SfxButton::ApplyMixer(const State& on, const State& off) {
    // Passes only a name; the volume behind it is defined by SfxMixer::Load.
    Services::Audio().TransitionToSnapshot((IsOn() ? on : off).snapshot, 0);
}

void SfxButton::Awake() {
    if (!icon) {
        icon = GetComponent<Image>();
    }
    if (Button* button = GetComponent<Button>()) {
        Listen(button->OnClick(), [this] { ChangeState(); });
    }
}

void SfxButton::ChangeState() {
    // Stored first, because UpdateState reads the setting back and would otherwise apply the old
    // one.
    SetIsOn(!IsOn());
    UpdateState();
}

void SfxButton::UpdateState() {
    ApplyMixer(sfxOn, sfxOff);
    if (Image* image = icon.Get()) {
        image->SetPicture((IsOn() ? sfxOn : sfxOff).sprite);
    }
}

}  // namespace sevenfold
