#include "platform/HeadlessAudio.hpp"

#include <gtest/gtest.h>

namespace sevenfold {
namespace {

// simulate plays millions of sounds on this device; what it keeps must not grow with them.
TEST(HeadlessAudioTest, ALongRunKeepsOnlyTheLatestVoicesAndRecords) {
    HeadlessAudio audio;
    const std::size_t plays = 3 * HeadlessAudio::kHistory + 5;
    VoiceId first = 0;
    VoiceId last = 0;
    for (std::size_t i = 0; i < plays; ++i) {
        last = audio.Play("merge", 1, 1);
        audio.TransitionToSnapshot(i % 2 ? "Paused" : "Playing", 0);
        if (i == 0) {
            first = last;
        }
    }
    EXPECT_GE(audio.Played().size(), HeadlessAudio::kHistory);
    EXPECT_LT(audio.Played().size(), 2 * HeadlessAudio::kHistory);
    EXPECT_EQ(audio.Played().back().voice, last);
    EXPECT_LT(audio.SnapshotHistory().size(), 2 * HeadlessAudio::kHistory);
    EXPECT_EQ(audio.CurrentSnapshot(), "Playing");

    // Unloaded clips play until stopped, the forgotten oldest one aside.
    EXPECT_TRUE(audio.IsPlaying(last));
    EXPECT_FALSE(audio.IsPlaying(first));
    audio.Stop(first);
    audio.Stop(last);
    audio.Stop(last);
    EXPECT_FALSE(audio.IsPlaying(last));
    EXPECT_EQ(audio.Stopped(), std::vector<VoiceId>{last});
}

}  // namespace
}  // namespace sevenfold
