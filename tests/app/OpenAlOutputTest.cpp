/*
 * Measures what OpenAlOutput plays without sound hardware: the fixture opens a loopback output
 * with one source for each test, and the tests pull the audio out themselves with Render.
 * PlayToEnd runs a clip through that source and collects its samples, which Peak and
 * AudibleSeconds reduce to a loudness or a length. The tests use these numbers to check extreme
 * pitches, restarting a playing source, and zero ids or empty clips.
 */
#include "app/backends/OpenAlOutput.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace sevenfold {
namespace {

constexpr int kRate = ClipSynth::kSampleRate;

class OpenAlOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        output_ = OpenAlOutput::OpenLoopback(kRate);
        ASSERT_NE(output_, nullptr) << "OpenAL Soft's loopback device is missing";
        source_ = output_->AddSource();
        ASSERT_NE(source_, 0u);
    }

    // Plays `clip` at `pitch` and renders until the source has stopped.
    std::vector<float> PlayToEnd(const PcmClip& clip, float pitch) {
        output_->SetBuffer(source_, output_->AddClip(clip));
        output_->SetPitch(source_, pitch);
        output_->Play(source_);
        std::vector<float> heard;
        // Each chunk is a hundredth of a second, so 400 chunks stop the loop after 4 seconds of
        // audio; a source still playing then fails the expectation below.
        for (int chunk = 0; chunk < 400 && output_->IsPlaying(source_); ++chunk) {
            const std::vector<float> part = output_->Render(kRate / 100);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        EXPECT_FALSE(output_->IsPlaying(source_));
        return heard;
    }

    static float Peak(const std::vector<float>& samples) {
        float peak = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }

    // Seconds from the start to the last sample above a whisper.
    static float AudibleSeconds(const std::vector<float>& samples) {
        // Searching from the back finds the last loud sample, and rend() minus that position
        // counts the samples up to and including it. If none is loud, the result is 0.
        auto last = std::find_if(samples.rbegin(), samples.rend(),
                                 [](float s) { return std::abs(s) > 1e-3f; });
        return static_cast<float>(samples.rend() - last) / kRate;
    }

    std::unique_ptr<OpenAlOutput> output_;
    OpenAlOutput::SourceId source_ = 0;
};

TEST_F(OpenAlOutputTest, OddPitchesAreTamed) {
    const PcmClip clip = ClipSynth::Make("Sfx/Merging");
    const float normal = AudibleSeconds(PlayToEnd(clip, 1.0f));
    const struct {
        float pitch;
        // Audible length relative to pitch 1: NaN must play as pitch 1, and 100 must play only
        // four times as fast, a quarter of the length.
        float expectedFactor;
    } cases[] = {{std::nanf(""), 1.0f}, {100.0f, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_NEAR(AudibleSeconds(PlayToEnd(clip, c.pitch)) / normal, c.expectedFactor, 0.05f);
    }
    // Zero and negative pitches are refused by OpenAL; the clamp still plays something.
    for (float pitch : {0.0f, -3.0f}) {
        output_->SetBuffer(source_, output_->AddClip(clip));
        output_->SetPitch(source_, pitch);
        output_->Play(source_);
        EXPECT_GT(Peak(output_->Render(kRate / 2)), 0.05f) << pitch;
    }
}

TEST_F(OpenAlOutputTest, PlayRestartsAPlayingSource) {
    const PcmClip clip = ClipSynth::Make("Sfx/Destroying");
    output_->SetBuffer(source_, output_->AddClip(clip));
    output_->Play(source_);
    // This fifth of a second is thrown away. Had the second Play merely carried on, the samples
    // collected afterwards would fall 0.2 seconds short, far outside the 0.03 tolerance.
    output_->Render(kRate / 5);
    output_->Play(source_);
    std::vector<float> heard;
    while (output_->IsPlaying(source_)) {
        const std::vector<float> part = output_->Render(kRate / 100);
        heard.insert(heard.end(), part.begin(), part.end());
    }
    EXPECT_NEAR(AudibleSeconds(heard), clip.Seconds(), 0.03f);
}

TEST_F(OpenAlOutputTest, NoneIdsAndEmptyClipsAreHarmless) {
    EXPECT_EQ(output_->AddClip(PcmClip{}), 0u);
    output_->SetBuffer(0, 0);
    output_->SetPitch(0, 2.0f);
    output_->Play(0);
    output_->Stop(0);
    EXPECT_FALSE(output_->IsPlaying(0));
    // A source without a buffer plays nothing.
    output_->Play(source_);
    EXPECT_EQ(Peak(output_->Render(kRate / 10)), 0.0f);
}

}  // namespace
}  // namespace sevenfold
