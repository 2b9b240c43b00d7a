#pragma once

#include <string_view>
#include <vector>

#include "sound/SfxButton.hpp"

namespace sevenfold {

// The two mix presets of the mute setting and the toggle's looks, as content at
// "Sounds/Mixer" (content/Sounds/Mixer.json):
//   {"snapshots":[{"name":"SfxOn","volume":1},{"name":"SfxOff","volume":0}],
//    "sfxOn":{"snapshot":"SfxOn","sprite":"Icons/SoundOn"},
//    "sfxOff":{"snapshot":"SfxOff","sprite":"Icons/SoundOff"}}
// Call Load once at start (it defines the presets on the audio device), then either give the
// states to the screen's SfxButton or, when no toggle is on the first screen, call
// ApplyStoredState.
struct SfxMixer {
    struct Snapshot {
        std::string name;
        float volume = 1;  // master volume 0..1
    };

    std::vector<Snapshot> snapshots;
    SfxButton::State sfxOn;
    SfxButton::State sfxOff;

    static constexpr std::string_view kResourcePath = "Sounds/Mixer";

    // Unreadable or missing parts are logged as errors naming the file and replaced by the
    // built-in presets (full volume on, silence off), so muting always works.
    static SfxMixer Load();
    bool Defines(std::string_view snapshotName) const;
    // The mixer to the stored setting at once.
    void ApplyStoredState() const { SfxButton::ApplyMixer(sfxOn, sfxOff); }
    void Configure(SfxButton& button) const;
};

}  // namespace sevenfold
