#include "platform/Keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessRunner.hpp"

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
