#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ScrollListKit.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

using testing::ScrollList;

// 20 rows of 100, 10 apart: 1990 units of content in a 500 high view, so 1490 to scroll.
// The view spans y 710 … 1210 on screen; row i's centre starts at y 1160 - 110 i.
class ScrollViewTest : public ::testing::Test {
protected:
    static constexpr float kMax = 20 * 100 + 19 * 10 - 500;

    void SetUp() override {
        runner.Register("List", [this](Screen& screen) {
            list = std::make_unique<ScrollList>(screen, 20);
            for (int i = 0; i < 20; ++i) {
                ClickCounter(i);
            }
        });
        runner.Load("List");
    }

    void ClickCounter(int row) {
        list->content->Child(row).GetComponent<Button>()->OnClick().Subscribe(
            [this, row] { clicked.push_back(row); });
    }
    ScrollView& View() { return *list->view; }

    HeadlessRunner runner;
    std::unique_ptr<ScrollList> list;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, ADragScrollsAndCancelsTheRowsClickWhileATapClicksIt) {
    EXPECT_FLOAT_EQ(View().MaxOffset(), kMax);
    runner.Tap({540, 1160});
    EXPECT_EQ(clicked, std::vector<int>{0});

    // Up by 230 past the threshold: the content follows from where the drag began.
    runner.Press({540, 1160});
    Button& first = *list->content->Child(0).GetComponent<Button>();
    EXPECT_TRUE(first.IsPressed());
    runner.DragTo({540, 1170});
    EXPECT_FALSE(first.IsPressed()) << "the view took the press";
    runner.DragTo({540, 1400}, 4);
    EXPECT_FLOAT_EQ(View().Offset(), 230);
    EXPECT_FLOAT_EQ(list->content->Rect().AnchoredPosition().y, 230);
    runner.Release();
    EXPECT_EQ(clicked, std::vector<int>{0}) << "a drag is no click";

    // Row 2 now sits where row 0 began (+ 10 of drift at most): a tap clicks it.
    View().inertia = false;
    View().ScrollTo(220);
    runner.Frame();
    runner.Tap({540, 1160});
    EXPECT_EQ(clicked, (std::vector<int>{0, 2}));
}

TEST_F(ScrollViewTest, StopsAtBothEnds) {
    View().inertia = false;
    runner.Drag({540, 1200}, {540, 0}, 4);  // pulling the first rows down
    EXPECT_FLOAT_EQ(View().Offset(), 0);
    for (int i = 0; i < 3; ++i) {
        runner.Drag({540, 720}, {540, 1920}, 4);  // pushing up three times 900
    }
    EXPECT_FLOAT_EQ(View().Offset(), kMax);
    EXPECT_FLOAT_EQ(list->content->Rect().AnchoredPosition().y, kMax);
    // Back down from the end at once: 100 after the 50 that made the drag.
    runner.Drag({540, 1200}, {540, 1050}, 3);
    EXPECT_FLOAT_EQ(View().Offset(), kMax - 100);
}

TEST_F(ScrollViewTest, TheWheelScrollsByItsStepTowardsTheTopWhenTurnedAway) {
    runner.Scroll({540, 960}, {0, -2});
    EXPECT_FLOAT_EQ(View().Offset(), 2 * View().wheelStep);
    runner.Scroll({540, 960}, {0, 0.5f});
    EXPECT_FLOAT_EQ(View().Offset(), 1.5f * View().wheelStep);
    runner.Scroll({540, 960}, {0, 100});
    EXPECT_FLOAT_EQ(View().Offset(), 0);
    runner.Scroll({540, 960}, {0, -100});
    EXPECT_FLOAT_EQ(View().Offset(), kMax);
    runner.Scroll({540, 300}, {0, 3});  // outside the view: nothing
    EXPECT_FLOAT_EQ(View().Offset(), kMax);
}

TEST_F(ScrollViewTest, KeepsItsPlaceWhileTheRowsAreRebuiltUnlessReset) {
    View().ScrollTo(600);
    runner.Frame();
    // Rebuilt in one go: the same place.
    for (int i = 19; i >= 0; --i) {
        list->content->Child(static_cast<std::size_t>(i)).Destroy();
    }
    list->AddRows(20, "New");
    runner.Frame();
    EXPECT_FLOAT_EQ(View().Offset(), 600);
    // Emptied for a few frames (waiting for data), then filled: back at the same place.
    for (int i = 19; i >= 0; --i) {
        list->content->Child(static_cast<std::size_t>(i)).Destroy();
    }
    runner.Frames(3);
    EXPECT_FLOAT_EQ(View().Offset(), 0);
    list->AddRows(20, "Again");
    runner.Frame();
    EXPECT_FLOAT_EQ(View().Offset(), 600);
    View().ResetPosition();
    runner.Frame();
    EXPECT_FLOAT_EQ(View().Offset(), 0);
    EXPECT_FLOAT_EQ(list->content->Rect().AnchoredPosition().y, 0);
}

TEST_F(ScrollViewTest, AFlingGlidesOnRealTimeAndComesToRestAtTheEnd) {
    Time::SetTimeScale(0);  // a paused game still scrolls
    runner.Press({540, 760});
    runner.DragTo({540, 780});
    runner.DragTo({540, 1180}, 4);  // 100 units a frame
    runner.Release();
    const float released = View().Offset();
    EXPECT_GT(View().Velocity(), 1000);
    EXPECT_TRUE(View().IsAnimating());
    runner.Frame();
    EXPECT_GT(View().Offset(), released);
    runner.Advance(5);
    EXPECT_FLOAT_EQ(View().Offset(), kMax) << "the glide stops at the end";
    EXPECT_FALSE(View().IsAnimating());
    EXPECT_TRUE(std::isinf(runner.GetEngine().SecondsUntilWork()));
}

TEST_F(ScrollViewTest, RowsOutOfViewAreNotDrawnNorHit) {
    const auto& items = runner.GetEngine().BuildDrawList().Items();
    // The view's backing, five rows with their labels (the fifth reaching in at the bottom).
    EXPECT_EQ(items.size(), 1u + 5 * 2);
    runner.Tap({540, 650});  // below the view, where row 5 would be
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace sevenfold
