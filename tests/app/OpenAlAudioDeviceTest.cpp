#include "app/backends/OpenAlAudioDevice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/backends/ClipSynth.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// What the game's sounds really produce: the device renders into memory (OpenAL's loopback),
// so the tests hear every sample.

constexpr int kRate = ClipSynth::kSampleRate;

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Seconds from the start to the last sample above a whisper.
float AudibleSeconds(const std::vector<float>& samples) {
    auto last =
        std::find_if(samples.rbegin(), samples.rend(), [](float s) { return std::abs(s) > 1e-3f; });
    return static_cast<float>(samples.rend() - last) / kRate;
}

class OpenAlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto output = OpenAlOutput::OpenLoopback(kRate);
        ASSERT_NE(output, nullptr) << "OpenAL Soft's loopback device is missing";
        device_ = std::make_unique<OpenAlAudioDevice>(std::move(output));
        device_->DefineSnapshot("SfxOn", 1);
        device_->DefineSnapshot("SfxOff", 0);
        for (std::string_view name :
             {"Sfx/Click", "Sfx/Landing", "Sfx/Merging", "Sfx/Destroying", "Dice/Wood"}) {
            PcmClip clip = ClipSynth::Make(name);
            device_->LoadClip(std::string(name), std::move(clip.samples), clip.sampleRate);
        }
        previousSink_ =
            Log::SetSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override { Log::SetSink(previousSink_); }

    std::vector<float> Render(float seconds) {
        return device_->Output().Render(static_cast<int>(seconds * kRate));
    }
    // Renders in short steps until the voice has ended.
    std::vector<float> RenderUntilEnd(VoiceId voice) {
        std::vector<float> heard;
        for (int step = 0; step < 500 && device_->IsPlaying(voice); ++step) {
            const std::vector<float> part = Render(0.01f);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        EXPECT_FALSE(device_->IsPlaying(voice));
        return heard;
    }

    std::unique_ptr<OpenAlAudioDevice> device_;
    std::vector<std::string> logged_;
    Log::Sink previousSink_;
};

TEST_F(OpenAlAudioDeviceTest, EveryClipIsHeardForItsLengthAndPitchScalesTheLength) {
    for (std::string_view name :
         {"Sfx/Click", "Sfx/Landing", "Sfx/Merging", "Sfx/Destroying", "Dice/Wood"}) {
        SCOPED_TRACE(name);
        const float length = ClipSynth::Make(name).Seconds();
        const std::vector<float> normal = RenderUntilEnd(device_->Play(name, 1, 1));
        EXPECT_GT(Peak(normal), 0.3f);
        EXPECT_NEAR(AudibleSeconds(normal), length, 0.02f);
        // The board's pitch range (0.9 … 1.1) and an octave either way.
        for (float pitch : {0.5f, 0.9f, 1.1f, 2.0f}) {
            const std::vector<float> heard = RenderUntilEnd(device_->Play(name, pitch, 1));
            EXPECT_NEAR(AudibleSeconds(heard) / AudibleSeconds(normal), 1 / pitch, 0.04f / pitch)
                << pitch;
        }
    }
}

TEST_F(OpenAlAudioDeviceTest, TheOffPresetIsSilentAndTheOnPresetIsHeardAgain) {
    device_->TransitionToSnapshot("SfxOff", 0);
    EXPECT_EQ(device_->CurrentSnapshot(), "SfxOff");
    VoiceId voice = device_->Play("Sfx/Merging", 1, 1);
    EXPECT_NE(voice, 0u);
    EXPECT_EQ(Peak(RenderUntilEnd(voice)), 0.0f);

    device_->TransitionToSnapshot("SfxOn", 0);
    EXPECT_GT(Peak(RenderUntilEnd(device_->Play("Sfx/Merging", 1, 1))), 0.3f);

    // A preset that does not exist leaves the mixer where it is.
    device_->TransitionToSnapshot("Loud", 0);
    EXPECT_EQ(device_->CurrentSnapshot(), "SfxOn");
    EXPECT_EQ(logged_.size(), 1u);
}

TEST_F(OpenAlAudioDeviceTest, ATransitionOverTimeRampsTheVolume) {
    device_->TransitionToSnapshot("SfxOff", 0.2f);
    EXPECT_FLOAT_EQ(device_->MasterVolume(), 1);
    device_->Update();
    EXPECT_GT(device_->MasterVolume(), 0.5f);
    while (device_->MasterVolume() > 0) {
        device_->Update();
    }
    EXPECT_EQ(Peak(RenderUntilEnd(device_->Play("Sfx/Click", 1, 1))), 0.0f);
}

TEST_F(OpenAlAudioDeviceTest, VolumeScalesAVoice) {
    const float full = Peak(RenderUntilEnd(device_->Play("Sfx/Landing", 1, 1)));
    const float half = Peak(RenderUntilEnd(device_->Play("Sfx/Landing", 1, 0.5f)));
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
    EXPECT_EQ(Peak(RenderUntilEnd(device_->Play("Sfx/Landing", 1, 0))), 0.0f);
}

TEST_F(OpenAlAudioDeviceTest, VoicesOverlapAndTheOldestIsTakenWhenAllAreBusy) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < OpenAlAudioDevice::kVoices; ++i) {
        voices.push_back(device_->Play("Sfx/Destroying", 1, 1));
    }
    EXPECT_TRUE(std::all_of(voices.begin(), voices.end(),
                            [&](VoiceId v) { return device_->IsPlaying(v); }));
    const VoiceId extra = device_->Play("Sfx/Click", 1, 1);
    EXPECT_TRUE(device_->IsPlaying(extra));
    EXPECT_FALSE(device_->IsPlaying(voices.front()));
    EXPECT_TRUE(device_->IsPlaying(voices.back()));

    device_->Stop(voices.back());
    EXPECT_FALSE(device_->IsPlaying(voices.back()));
    // An unknown voice, and a stop of one already over, are harmless.
    device_->Stop(0);
    device_->Stop(voices.front());
    EXPECT_FALSE(device_->IsPlaying(123456));
}

TEST_F(OpenAlAudioDeviceTest, UnknownClipsGiveNoVoiceAndReplacedClipsPlayTheNewSound) {
    EXPECT_EQ(device_->Play("Dice/Nothing", 1, 1), 0u);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("Dice/Nothing"), std::string::npos);

    const VoiceId old = device_->Play("Sfx/Click", 1, 1);
    PcmClip longer = ClipSynth::Make("Sfx/Destroying");
    device_->LoadClip("Sfx/Click", std::move(longer.samples), longer.sampleRate);
    EXPECT_FALSE(device_->IsPlaying(old));
    EXPECT_NEAR(AudibleSeconds(RenderUntilEnd(device_->Play("Sfx/Click", 1, 1))),
                ClipSynth::Make("Sfx/Destroying").Seconds(), 0.02f);
    EXPECT_TRUE(device_->HasClip("Sfx/Click"));
    EXPECT_FALSE(device_->HasClip("Dice/Nothing"));
}

}  // namespace
}  // namespace sevenfold
