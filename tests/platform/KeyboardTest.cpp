#include "platform/Keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessRunner.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

// Notes the arrow keys seen in each Update, in the order a keyboard controller tests them.
class ArrowWatcher : public Component {
public:
    std::vector<std::string> seen;

protected:
    void Update() override {
        std::string frame;
        for (auto [key, name] : {std::pair{Key::LeftArrow, "L"}, std::pair{Key::RightArrow, "R"},
                                 std::pair{Key::DownArrow, "D"}}) {
            if (Keyboard::GetKeyDown(key)) {
                frame += name;
            }
        }
        seen.push_back(frame);
    }
};

TEST(Keyboard, KeyDownHoldsForExactlyTheFrameAfterThePress) {
    HeadlessRunner runner;
    auto& watcher =
        runner.GetEngine().ActiveScreen().CreateRoot("Root").AddComponent<ArrowWatcher>();
    runner.Frame();
    runner.GetEngine().QueueKeyDown(Key::DownArrow);
    runner.GetEngine().QueueKeyDown(Key::LeftArrow);
    runner.Frame();
    runner.Frame();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"", "LD", ""}));
}

}  // namespace
}  // namespace sevenfold

namespace sevenfold {
namespace {

// Counts the frames in which Backspace and Space read as repeated.
class RepeatCounter : public Component {
public:
    int backspaces = 0;
    int spaces = 0;

protected:
    void Update() override {
        backspaces += Keyboard::GetKeyRepeated(Key::Backspace) ? 1 : 0;
        spaces += Keyboard::GetKeyRepeated(Key::Space) ? 1 : 0;
    }
};

TEST(Keyboard, HeldEditingKeysRepeatOnRealTimeUntilReleased) {
    HeadlessRunner runner(0.01f);
    auto& counter =
        runner.GetEngine().ActiveScreen().CreateRoot("Root").AddComponent<RepeatCounter>();
    runner.Frame();
    Time::SetTimeScale(0);  // repeats count real time: they go on in a paused game
    runner.HoldKey(Key::Backspace);
    runner.HoldKey(Key::Space);
    EXPECT_EQ(counter.backspaces, 1);
    EXPECT_TRUE(Keyboard::GetKey(Key::Space));
    // Due 0.5 s after the press, then every 0.05 s.
    EXPECT_NEAR(runner.GetEngine().SecondsUntilWork(), 0.49f, 1e-4f);
    runner.Frames(48);
    EXPECT_EQ(counter.backspaces, 1);
    runner.Frame();
    EXPECT_EQ(counter.backspaces, 2);
    runner.Frames(50);  // 0.5 s more: ten repeats
    EXPECT_EQ(counter.backspaces, 12);
    EXPECT_EQ(counter.spaces, 1) << "Space goes down once per press";
    runner.ReleaseKey(Key::Backspace);
    runner.Frames(100);
    EXPECT_EQ(counter.backspaces, 12);
    EXPECT_FALSE(Keyboard::GetKey(Key::Backspace));
    // A key pressed and released between two frames still counts once, and does not repeat.
    runner.KeyDown(Key::Backspace);
    runner.Frames(100);
    EXPECT_EQ(counter.backspaces, 13);
}

TEST(Keyboard, ALongFrameGivesOneRepeatNotABurst) {
    HeadlessRunner runner(0.01f);
    auto& counter =
        runner.GetEngine().ActiveScreen().CreateRoot("Root").AddComponent<RepeatCounter>();
    runner.HoldKey(Key::Backspace);
    runner.GetEngine().Tick(3.0f);
    EXPECT_EQ(counter.backspaces, 2);
    runner.Frames(2);
    EXPECT_EQ(counter.backspaces, 2);
    runner.Frames(3);
    EXPECT_EQ(counter.backspaces, 3);
}

}  // namespace
}  // namespace sevenfold
