#include "app/backends/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sevenfold {
namespace {

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Root mean square of a stretch, a rough loudness.
float Rms(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
    }
    return static_cast<float>(std::sqrt(sum / count));
}

// The names the board plays and a few theme-style names: each must be a proper sound.
// The board's effects, the themes' dice sounds, and names no recipe knows.
const std::vector<std::string> kNames = {
    "Sfx/Click",  "Sfx/Landing", "Sfx/Merging", "Sfx/Destroying", "Dice/Wood",  "Dice/Stone",
    "Dice/Glass", "Dice/Click",  "Dice/Pop",    "Dice/Bubble",    "Dice/Other", "x"};

TEST(ClipSynthTest, EveryClipIsAudibleBoundedAndStartsAndEndsSilent) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const PcmClip clip = ClipSynth::Make(name);
        ASSERT_EQ(clip.sampleRate, ClipSynth::kSampleRate);
        EXPECT_GT(clip.Seconds(), 0.03f);
        EXPECT_LT(clip.Seconds(), 1.0f);
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(),
                                [](float s) { return std::isfinite(s); }));
        const float peak = Peak(clip.samples);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // No step at either end: the first and last samples are silent and the edges ramp.
        EXPECT_EQ(clip.samples.front(), 0.0f);
        EXPECT_EQ(clip.samples.back(), 0.0f);
        EXPECT_LT(std::abs(clip.samples[1]), 0.01f);
        EXPECT_LT(std::abs(clip.samples[clip.samples.size() - 2]), 0.01f);
        // Loud near the start, where the sound is struck.
        EXPECT_GT(Rms(clip.samples, 0, ClipSynth::kSampleRate / 50), 0.02f);
    }
}

TEST(ClipSynthTest, ClipsAreRepeatableAndDistinct) {
    std::vector<PcmClip> clips;
    for (const std::string& name : kNames) {
        clips.push_back(ClipSynth::Make(name));
        EXPECT_EQ(ClipSynth::Make(name).samples, clips.back().samples) << name;
    }
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            EXPECT_NE(clips[a].samples, clips[b].samples) << kNames[a] << " vs " << kNames[b];
        }
    }
}

}  // namespace
}  // namespace sevenfold
