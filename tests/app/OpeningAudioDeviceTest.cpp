/*
 * Exercises OpeningAudioDevice through a promise that each test fulfils at a chosen moment: from
 * another thread, after several calls, or with null before the device exists. What was loaded and
 * set on the device is then checked through the OpenAlAudioDevice that OpenAl() returns, by its
 * rendered samples and master volume. The fixture records log lines, so a test can tell a quiet
 * success from the single message given when no output opens.
 */
#include "app/window/OpeningAudioDevice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/backends/ClipSynth.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// The game is made while the sound output is still being opened: the device it was given
// must play on that output once it is open, or run silently (saying so once) when none opens.

class OpeningAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so TearDown has to put the previous one back before logged_ is
        // destroyed; a later log line would otherwise write into a dead vector.
        previousSink_ =
            Log::SetSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override { Log::SetSink(previousSink_); }

    std::vector<std::string> logged_;
    Log::Sink previousSink_;
};

TEST_F(OpeningAudioDeviceTest, PlaysOnTheOutputOnceItIsOpen) {
    std::promise<std::unique_ptr<OpenAlOutput>> opened;
    OpeningAudioDevice device(opened.get_future());
    // Still opening when the game is made; answered a moment later, from another thread.
    std::thread opener(
        [&] { opened.set_value(OpenAlOutput::OpenLoopback(ClipSynth::kSampleRate)); });
    PcmClip click = ClipSynth::Make("Sfx/Click");
    device.DefineSnapshot("SfxOff", 0);
    device.LoadClip("Sfx/Click", std::move(click.samples), click.sampleRate);
    // The calls above may run before or after the output opens. Once the thread is joined the
    // promise is fulfilled, so the checks below no longer depend on timing.
    opener.join();
    OpenAlAudioDevice* openAl = device.OpenAl();
    ASSERT_NE(openAl, nullptr) << "OpenAL Soft's loopback device is missing";
    EXPECT_TRUE(device.HasClip("Sfx/Click"));
    const VoiceId voice = device.Play("Sfx/Click", 1, 1);
    EXPECT_TRUE(device.IsPlaying(voice));
    const std::vector<float> heard = openAl->Output().Render(ClipSynth::kSampleRate / 20);
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](float s) { return s != 0; }))
        << "the clip is heard on the output that was opened";
    device.TransitionToSnapshot("SfxOff", 0);
    EXPECT_EQ(device.CurrentSnapshot(), "SfxOff");
    EXPECT_FLOAT_EQ(openAl->MasterVolume(), 0);
    EXPECT_EQ(device.OpenAl(), openAl) << "settled once";
    EXPECT_TRUE(logged_.empty());
}

TEST_F(OpeningAudioDeviceTest, SettingsMadeWhileOpeningReachTheDeviceInTheirOrder) {
    std::promise<std::unique_ptr<OpenAlOutput>> opened;
    OpeningAudioDevice device(opened.get_future());
    PcmClip click = ClipSynth::Make("Sfx/Click");
    device.LoadClip("Sfx/Click", std::move(click.samples), click.sampleRate);
    device.DefineSnapshot("SfxOn", 1);
    device.DefineSnapshot("SfxOff", 0);
    device.TransitionToSnapshot("SfxOff", 0);
    device.TransitionToSnapshot("SfxOn", 0);
    // Update must not block on the future here: the promise is fulfilled further down on this same
    // thread, so waiting would never end.
    device.Update();  // still opening: nothing waits
    EXPECT_FALSE(device.IsTransitioning());
    opened.set_value(OpenAlOutput::OpenLoopback(ClipSynth::kSampleRate));
    device.Update();
    OpenAlAudioDevice* openAl = device.OpenAl();
    ASSERT_NE(openAl, nullptr) << "OpenAL Soft's loopback device is missing";
    EXPECT_TRUE(device.HasClip("Sfx/Click"));
    // SfxOff was chosen first and SfxOn second. Applied in the reverse order they would leave
    // SfxOff current and the master volume at 0 instead of 1.
    EXPECT_EQ(device.CurrentSnapshot(), "SfxOn") << "the last preset chosen";
    EXPECT_FLOAT_EQ(openAl->MasterVolume(), 1);
    // Over time, once settled: the transition runs through Update.
    device.TransitionToSnapshot("SfxOff", 10);
    EXPECT_TRUE(device.IsTransitioning());
}

TEST_F(OpeningAudioDeviceTest, WithoutAnOutputTheGameRunsSilentlyAndSaysSoOnce) {
    std::promise<std::unique_ptr<OpenAlOutput>> opened;
    opened.set_value(nullptr);
    OpeningAudioDevice device(opened.get_future());
    device.LoadClip("Sfx/Click", std::vector<float>(100, 0.5f), ClipSynth::kSampleRate);
    EXPECT_TRUE(device.HasClip("Sfx/Click"));
    // Whatever id Play returns without an output goes straight to Stop, which must accept it; the
    // log must still hold one line after all these calls.
    device.Stop(device.Play("Sfx/Click", 1, 1));
    EXPECT_EQ(device.OpenAl(), nullptr);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("runs silently"), std::string::npos) << logged_[0];
}

}  // namespace
}  // namespace sevenfold
