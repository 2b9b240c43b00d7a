#pragma once

#include <string_view>
#include <vector>

namespace sevenfold {

// Mono PCM samples from -1 to 1.
struct PcmClip {
    int sampleRate = 0;
    std::vector<float> samples;

    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

// The game's sound clips, made in code at start, so the repository holds no sound files.
//
// Implemented:
// - the board's effects by name: "Sfx/Click" (a short bright tick), "Sfx/Landing" (a soft
//   wooden thud), "Sfx/Merging" (a rising two-note bell), "Sfx/Destroying" (a crumbling burst
//   with a low boom);
// - the themes' dice sounds, a die bouncing to rest: "Dice/Wood" (warm knocks), "Dice/Stone"
//   (low and dull), "Dice/Glass" (ringing clinks), "Dice/Click" (light plastic ticks),
//   "Dice/Pop" (rising pops), "Dice/Bubble" (bubbles);
// - any other name is a die too, whose timbre (surface pitch, hardness, number of bounces)
//   follows from the name, so every theme's sound differs and a name always sounds the same;
// - every clip starts and ends at silence (a short fade at both ends, so no click), and peaks
//   at its clip's level without clipping.
// Missing: stereo, sounds longer than a second.
//
// Pure computation (its own noise generator: the game's shared random stream is not touched).
class ClipSynth {
public:
    static constexpr int kSampleRate = 44100;

    static PcmClip Make(std::string_view name);
    // The names with a clip of their own (the rest are dice sounds).
    static const std::vector<std::string_view>& EffectNames();
};

}  // namespace sevenfold
