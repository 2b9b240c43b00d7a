#include "app/window/GameClipLoader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/backends/ClipSynth.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessRunner.hpp"

namespace sevenfold {
namespace {

TEST(GameClipLoader, EveryClipArrivesOnTheMainThreadInLaterFrames) {
    HeadlessRunner runner;
    HeadlessAudio audio;
    std::vector<std::string> names;
    for (const std::string_view name : ClipSynth::EffectNames()) {
        names.emplace_back(name);
    }
    ASSERT_FALSE(names.empty());
    {
        const GameClipLoader loader(runner.GetEngine(), audio, names);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool all = false;
        while (!all && std::chrono::steady_clock::now() < giveUp) {
            runner.Frame();
            all = true;
            for (const std::string& name : names) {
                all = all && audio.HasClip(name);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(all);
    }
}

}  // namespace
}  // namespace sevenfold
