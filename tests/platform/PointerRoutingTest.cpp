/*
 * Sends simulated presses, drags and releases through the engine and checks which component
 * receives which call. Small handler components append their name and the event to one shared log,
 * and each test compares that log with the expected order. The cases cover the search from a
 * pressed child up to its ancestors, the drag threshold, stacking by sort order and tree order,
 * blockers, nested layers, and receivers destroyed halfway through a gesture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/PointerHitTester.hpp"

namespace sevenfold {
namespace {

using Log = std::vector<std::string>;

// Handles press, drag and release, like a draggable piece.
class Draggable : public Component,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
public:
    // Keeps a pointer to the caller's log, so the log must outlive the component.
    Draggable(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
    void OnPointerDown(const PointerEvent&) override { log_->push_back(name_ + ":down"); }
    void OnBeginDrag(const PointerEvent&) override { log_->push_back(name_ + ":begin"); }
    void OnDrag(const PointerEvent& e) override {
        Element* under = e.ElementUnderPointer();
        // The cast drops the fraction towards zero, and the element's name is added only when
        // something lies under the pointer.
        log_->push_back(name_ + ":drag " + std::to_string(static_cast<int>(e.delta.x)) +
                        (under ? " over " + under->Name() : ""));
    }
    void OnPointerUp(const PointerEvent&) override { log_->push_back(name_ + ":up"); }

private:
    Log* log_;
    std::string name_;
};

// Handles clicks only, like a brick.
class Clickable : public Component, public IPointerClickHandler {
public:
    Clickable(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
    void OnPointerClick(const PointerEvent&) override { log_->push_back(name_ + ":click"); }

private:
    Log* log_;
    std::string name_;
};

class PointerRouting : public ::testing::Test {
protected:
    // Declared before the runner and therefore destroyed after it, so components owned by the
    // engine never hold a pointer to a dead log.
    Log log;
    HeadlessRunner runner;
    Screen& screen = runner.GetEngine().ActiveScreen();
    Element& canvas = screen.CreateCanvas("Canvas");
    const Float2 centre{540, 960};
};

// Press and click look for their receivers separately. The brick has no press handler, so the
// press climbs to the piece, while the click finds its handler on the brick itself.
TEST_F(PointerRouting, PressOnAChildReachesTheAncestorThatHandlesItWhileTheClickStaysWithTheChild) {
    Element& piece = testing::Box(canvas, "Piece", {0, 0}, {200, 100});
    piece.AddComponent<Draggable>(log, "piece");
    Element& brick = testing::Box(piece, "Brick", {-50, 0}, {90, 90});
    brick.AddComponent<Clickable>(log, "brick");

    runner.Tap(runner.CenterOf("Canvas/Piece/Brick"));
    EXPECT_EQ(log, (Log{"piece:down", "piece:up", "brick:click"}));
}

TEST_F(PointerRouting, ADragPastTheThresholdIsNoClickAndASmallWobbleStillIs) {
    Element& piece = testing::Box(canvas, "Piece", {0, 0}, {200, 200});
    piece.AddComponent<Draggable>(log, "piece");
    piece.AddComponent<Clickable>(log, "piece");
    const float threshold = runner.GetEngine().DragThreshold();

    runner.Press(centre);
    // Half the threshold starts no drag, so neither begin nor drag is logged and the release still
    // counts as a click.
    runner.DragTo(centre + Float2{threshold * 0.5f, 0});
    runner.Release();
    EXPECT_EQ(log, (Log{"piece:down", "piece:up", "piece:click"}));

    log.clear();
    runner.Press(centre);
    // Each delta is measured from the previous pointer position, not from where the drag began.
    // The expected 30, 5 and -35 follow from a threshold of 10: 10 + 20, then 25 - 20, then back
    // by 10 + 25.
    runner.DragTo(centre + Float2{threshold + 20, 0});
    runner.DragTo(centre + Float2{threshold + 25, 0});
    runner.DragTo(centre);  // back over the piece: still no click
    runner.Release();
    EXPECT_EQ(log, (Log{"piece:down", "piece:begin", "piece:drag 30 over Piece",
                        "piece:drag 5 over Piece", "piece:drag -35 over Piece", "piece:up"}));
}

TEST_F(PointerRouting, DragAndReleaseStayWithThePressedHandlerWhenThePointerLeavesIt) {
    Element& piece = testing::Box(canvas, "Piece", {0, 0}, {100, 100});
    piece.AddComponent<Draggable>(log, "piece");
    Element& other = testing::Box(canvas, "Other", {300, 0}, {100, 100});
    other.AddComponent<Draggable>(log, "other");

    // The pointer ends over Other, which handles drags as well, yet Other gets no call: the
    // component that took the press keeps the gesture. Other shows up only as the element under
    // the pointer.
    runner.Drag(centre, centre + Float2{300, 0});
    EXPECT_EQ(log, (Log{"piece:down", "piece:begin", "piece:drag 300 over Other", "piece:up"}));
}

struct OverlapCase {
    const char* what;
    int lowerSortOrder;    // the canvas created first
    int upperSortOrder;    // the canvas created second
    const char* expected;  // which one gets the click
};

const OverlapCase kOverlaps[] = {
    {"equal orders: the later root is on top", 0, 0, "second"},
    {"a higher sort order beats root order", 5, 0, "first"},
    {"a lower sort order loses to root order", 0, 5, "second"},
};

TEST_F(PointerRouting, LayersAreHitBySortOrderThenTreeOrder) {
    for (const OverlapCase& c : kOverlaps) {
        // The two boxes coincide, so the tap reaches whichever canvas is on top. In the second
        // case order 5 against 0 lets the first canvas win although it was created earlier.
        Element& first = screen.CreateCanvas("First", c.lowerSortOrder);
        testing::Box(first, "Box", {0, 0}, {100, 100}).AddComponent<Clickable>(log, "first");
        Element& second = screen.CreateCanvas("Second", c.upperSortOrder);
        testing::Box(second, "Box", {0, 0}, {100, 100}).AddComponent<Clickable>(log, "second");
        log.clear();
        runner.Tap(centre);
        EXPECT_EQ(log, (Log{std::string(c.expected) + ":click"})) << c.what;
        // Both canvases go before the next case; left in place, they would compete for its tap at
        // the same point.
        first.Destroy();
        second.Destroy();
    }
}

TEST_F(PointerRouting, LaterSiblingIsOnTop) {
    testing::Box(canvas, "Lower", {0, 0}, {100, 100}).AddComponent<Clickable>(log, "lower");
    Element& upper = testing::Box(canvas, "Upper", {0, 0}, {100, 100});
    upper.AddComponent<Clickable>(log, "upper");
    runner.Tap(centre);
    // Moving Upper to the front of the sibling list puts it beneath Lower, so the same tap now
    // reaches the other box.
    upper.SetAsFirstSibling();
    runner.Tap(centre);
    EXPECT_EQ(log, (Log{"upper:click", "lower:click"}));
}

TEST_F(PointerRouting, BlockerSwallowsAndNonTargetsLetThePointerThrough) {
    testing::Box(canvas, "Button", {0, 0}, {100, 100}).AddComponent<Clickable>(log, "button");
    Element& overlay = testing::Box(canvas, "Overlay", {0, 0}, {1080, 1920});
    // The overlay covers the button on screen, but its graphic no longer takes part in
    // hit-testing, so the tap passes through.
    overlay.GetComponent<Graphic>()->SetRaycastTarget(false);
    runner.Tap(centre);
    EXPECT_EQ(log, (Log{"button:click"}));

    // This box has no handler but is still a pointer target. It takes the hit, and the search does
    // not go on to siblings lying beneath it, so the log stays as it was.
    Element& blocker = testing::Box(canvas, "Blocker", {0, 0}, {1080, 1920});
    runner.Tap(centre);
    EXPECT_EQ(log, (Log{"button:click"}));

    blocker.SetActive(false);
    runner.Tap(centre);
    EXPECT_EQ(log, (Log{"button:click", "button:click"}));
}

TEST_F(PointerRouting, ANestedLayerRisesAboveABlockerOnlyWithItsOwnHitTester) {
    Element& brick = testing::Box(canvas, "Brick", {0, 0}, {100, 100});
    brick.AddComponent<Clickable>(log, "brick");
    Element& top = screen.CreateCanvas("Top", 10);
    testing::Box(top, "Blocker", {0, 0}, {1080, 1920});

    Layer& layer = brick.AddComponent<Layer>();
    // Without the override the brick would keep its canvas's place below Top. With it, order 20
    // ranks above the blocker's 10, though that changes hits only once a hit-tester is present.
    layer.SetOverrideSorting(true);
    layer.SetSortOrder(20);
    runner.Tap(centre);
    EXPECT_TRUE(log.empty()) << "drawn above, but not hit without a hit-tester";

    PointerHitTester& tester = brick.AddComponent<PointerHitTester>();
    runner.Tap(centre);
    EXPECT_EQ(log, (Log{"brick:click"}));

    brick.RemoveComponent(tester);
    brick.RemoveComponent(layer);
    runner.Tap(centre);
    EXPECT_EQ(log, (Log{"brick:click"})) << "lowered again, under the blocker";
}

TEST_F(PointerRouting, AReceiverDestroyedDuringTheGestureIsSkipped) {
    Element& piece = testing::Box(canvas, "Piece", {0, 0}, {100, 100});
    piece.AddComponent<Draggable>(log, "piece");
    runner.Press(centre);
    // The piece has taken the press and would normally get the drag and release as well. Once it
    // is destroyed, the later events must be dropped without a call to the dead component.
    piece.Destroy();
    runner.DragTo(centre + Float2{50, 0});
    runner.Release();
    EXPECT_EQ(log, (Log{"piece:down"}));
}

// Handles clicks too, but its click interface lies elsewhere in the object than Clickable's.
class PressAndClick : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    // The click interface is the third base here but the second in Clickable, so it sits at a
    // different offset. An interface pointer worked out for one type would be wrong for the other.
    PressAndClick(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
    void OnPointerDown(const PointerEvent&) override { log_->push_back(name_ + ":down"); }
    void OnPointerClick(const PointerEvent&) override { log_->push_back(name_ + ":click"); }

private:
    Log* log_;
    std::string name_;
};

TEST_F(PointerRouting, EachTypeOfHandlerGetsItsOwnCallsWhateverWasRoutedBefore) {
    testing::Box(canvas, "Left", {-300, 0}, {200, 200}).AddComponent<Clickable>(log, "left");
    testing::Box(canvas, "Right", {300, 0}, {200, 200}).AddComponent<PressAndClick>(log, "right");
    // The second round repeats both taps after each type has been routed once, so a lookup
    // remembered from the first round must still match the right type.
    for (int round = 0; round < 2; ++round) {
        runner.Tap(runner.CenterOf("Canvas/Left"));
        runner.Tap(runner.CenterOf("Canvas/Right"));
    }
    EXPECT_EQ(log, (Log{"left:click", "right:down", "right:click", "left:click", "right:down",
                        "right:click"}));
}

}  // namespace
}  // namespace sevenfold
