/*
 * Feeds three input components through a headless runner and checks which events come out of
 * InputController's static Left, Right, Down and Move. A log subscribes to the four events and
 * turns them into text, so it needs no reference to the component under test. The tests build a
 * small screen, load it, then alternate input with reading the log. Where a log is read at several
 * points, the order of those reads is part of the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/InputController.hpp"
#include "board/PointerInputController.hpp"
#include "board/StandaloneInputController.hpp"
#include "board/TapInputController.hpp"
#include "common/ScreenKit.hpp"
#include "platform/HeadlessRunner.hpp"

namespace sevenfold {
namespace {

// Writes every input event it hears as "Left", "Right", "Down" or "Move:i".
class InputLog {
public:
    InputLog()
        : left_(InputController::Left.Scoped([this] { events.push_back("Left"); })),
          right_(InputController::Right.Scoped([this] { events.push_back("Right"); })),
          down_(InputController::Down.Scoped([this] { events.push_back("Down"); })),
          move_(InputController::Move.Scoped(
              [this](int index) { events.push_back("Move:" + std::to_string(index)); })) {}

    // Leaves an empty vector behind, so the next call returns just the events raised since this
    // one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Declared before the subscriptions, which are therefore destroyed first, while the vector
    // their handlers push into still exists.
    std::vector<std::string> events;

private:
    Event<>::Subscription left_, right_, down_;
    Event<int>::Subscription move_;
};

using Events = std::vector<std::string>;

class PointerInputTest : public ::testing::Test {
protected:
    PointerInputTest() {
        runner.Register("Pad", [](Screen& screen) {
            Element& canvas = screen.CreateCanvas("Canvas");
            testing::Box(canvas, "Pad", {0, 0}, {1080, 1920})
                .AddComponent<PointerInputController>();
        });
        runner.Load("Pad");
    }

    // Half the pad's width and height, which leaves room for the longest drag of 170 to either
    // side.
    static constexpr Float2 kStart{540, 960};
    HeadlessRunner runner;
    InputLog log;
};

// Expectations are split at the release, because a long drag raises events on its way while a
// short one is judged when the pointer goes up.
struct Gesture {
    const char* name;
    float dx;
    int frames;
    Events whileDragging;
    Events onRelease;
};

TEST_F(PointerInputTest, SwipesAndTapsRaiseTheirEvents) {
    // The limits are inclusive: 80 already moves during the drag, 79 waits for the release, and 20
    // is still a tap. In the long drags, 170 holds two full 80s; the 10 left over raises nothing
    // at the release, not even a tap.
    const Gesture gestures[] = {
        {"long drag right, one move per 80", 170, 17, {"Right", "Right"}, {}},
        {"long drag left, one move per 80", -170, 17, {"Left", "Left"}, {}},
        {"drag step of exactly 80 moves", 80, 1, {"Right"}, {}},
        {"short swipe left", -25, 1, {}, {"Left"}},
        {"short swipe right", 79, 1, {}, {"Right"}},
        {"offset of exactly 20 is a tap", 20, 1, {}, {"Down"}},
        {"offset of exactly -20 is a tap", -20, 1, {}, {"Down"}},
        {"no movement is a tap", 0, 1, {}, {"Down"}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        runner.Press(kStart);
        // The extra 7 in y shows that vertical travel does not count: even the case without
        // movement still expects a tap.
        runner.DragTo({kStart.x + g.dx, kStart.y + 7}, g.frames);
        EXPECT_EQ(log.Take(), g.whileDragging);
        runner.Release();
        EXPECT_EQ(log.Take(), g.onRelease);
    }
}

TEST_F(PointerInputTest, EachPressStartsAFreshGesture) {
    // A drag of 90 has already moved, so a start point or moved state kept from it would spoil the
    // tap that follows.
    runner.Drag(kStart, {kStart.x + 90, kStart.y});
    log.Take();
    runner.Tap(kStart);
    EXPECT_EQ(log.Take(), (Events{"Down"}));
}

TEST(StandaloneInputTest, ArrowKeysOfOneFrameRaiseLeftRightDownInThatOrder) {
    HeadlessRunner runner;
    runner.Register("Keys", [](Screen& screen) {
        screen.CreateRoot("Keys").AddComponent<StandaloneInputController>();
    });
    runner.Load("Keys");
    InputLog log;

    // Queued in an order unlike the expected one, so the result can't simply echo the queue. The
    // up arrow is expected to raise nothing.
    for (Key key : {Key::DownArrow, Key::UpArrow, Key::RightArrow, Key::LeftArrow}) {
        runner.GetEngine().QueueKeyDown(key);
    }
    runner.Frame();
    EXPECT_EQ(log.Take(), (Events{"Left", "Right", "Down"}));

    runner.Frame();
    EXPECT_EQ(log.Take(), Events{}) << "a key counts only in the frame it went down";
}

TEST(TapInputTest, PointingAlongTheRowMovesAndReleaseDrops) {
    HeadlessRunner runner;
    runner.Register("Row", [](Screen& screen) {
        Element& canvas = screen.CreateCanvas("Canvas");
        Element& row = testing::Box(canvas, "Row", {0, 0}, {700, 200});
        row.AddComponent<TapInputController>();
        // Centres at -250, 0 and 250 with a width of 200 leave gaps of 50: Cell0 ends at -150 and
        // Cell1 begins at -100. The later point, 125 right of Cell0's centre, is at -125 and so
        // falls in the first gap.
        for (int i = 0; i < 3; ++i) {
            Element& cell = testing::Box(row, "Cell" + std::to_string(i),
                                         {-250.0f + 250.0f * static_cast<float>(i), 0}, {200, 200});
            // A label inside a cell still points at its cell.
            testing::Box(cell, "Label", {0, 0}, {50, 50});
        }
    });
    runner.Load("Row");
    InputLog log;

    runner.Press("Canvas/Row/Cell2/Label");
    EXPECT_EQ(log.Take(), (Events{"Move:2"}));
    runner.DragTo("Canvas/Row/Cell0");
    EXPECT_EQ(log.Take(), (Events{"Move:0"}));
    runner.DragTo({runner.CenterOf("Canvas/Row/Cell0").x + 125, 960});
    EXPECT_EQ(log.Take(), Events{}) << "the gap between cells is no row element";
    runner.DragTo({540, 1500});
    EXPECT_EQ(log.Take(), Events{}) << "outside the row";
    // The pointer is still outside the row here, so the drop does not depend on where the release
    // happens.
    runner.Release();
    EXPECT_EQ(log.Take(), (Events{"Down"}));
}

}  // namespace
}  // namespace sevenfold
