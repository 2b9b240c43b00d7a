#include <gtest/gtest.h>

#include "common/ScreenKit.hpp"
#include "platform/Button.hpp"
#include "platform/DrawList.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/RectMask.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// A 400 × 400 mask at the screen's centre (540, 960), holding a row that sticks out of it by
// 200 on the right and a row wholly outside it.
class Clipping : public ::testing::Test {
protected:
    HeadlessRunner runner;
    Element& canvas = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
    Element& mask = Box(canvas, "Mask", {0, 0}, {400, 400});
    Element& half = Box(mask, "Half", {200, 0}, {400, 100});
    Element& outside = Box(mask, "Outside", {0, 500}, {400, 100});
    RectMask& clip = mask.AddComponent<RectMask>();

    const DrawItem* ItemOf(const Element& element) {
        for (const DrawItem& item : runner.GetEngine().BuildDrawList().Items()) {
            if (item.element == &element) {
                return &item;
            }
        }
        return nullptr;
    }
    const RectArea* ClipOf(const Element& element) {
        const DrawItem* item = ItemOf(element);
        return item ? runner.GetEngine().BuildDrawList().ClipOf(*item) : nullptr;
    }
};

TEST_F(Clipping, ItemsBelowAMaskCarryItsRectangleAndThoseWhollyOutsideAreLeftOut) {
    const DrawItem* own = ItemOf(mask);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ClipOf(mask), nullptr) << "the mask's own graphic is not clipped";
    ASSERT_NE(ItemOf(half), nullptr);
    ASSERT_NE(ClipOf(half), nullptr);
    EXPECT_EQ(ClipOf(half)->min, (Float2{340, 760}));
    EXPECT_EQ(ClipOf(half)->size, (Float2{400, 400}));
    EXPECT_EQ(ItemOf(outside), nullptr);

    // A nested mask clips to the overlap; switching the outer one off leaves the inner one.
    Element& inner = Box(half, "Inner", {0, 0}, {400, 100});
    inner.AddComponent<RectMask>();
    Element& leaf = Box(inner, "Leaf", {0, 0}, {50, 50});
    ASSERT_NE(ClipOf(leaf), nullptr);
    EXPECT_EQ(ClipOf(leaf)->min, (Float2{540, 910}));
    EXPECT_EQ(ClipOf(leaf)->size, (Float2{200, 100}));
    clip.SetEnabled(false);
    EXPECT_EQ(ClipOf(leaf)->size, (Float2{400, 100}));
    EXPECT_NE(ItemOf(outside), nullptr);
}

TEST_F(Clipping, OnlyTheVisiblePartOfAClippedRowTakesATap) {
    int clicks = 0;
    half.AddComponent<Button>().OnClick().Subscribe([&] { ++clicks; });
    Element& behind = Box(canvas, "Behind", {0, 0}, {1080, 1920});
    behind.SetAsFirstSibling();
    int behindClicks = 0;
    behind.AddComponent<Button>().OnClick().Subscribe([&] { ++behindClicks; });

    runner.Tap({700, 960});  // inside the mask, on the row
    EXPECT_EQ(clicks, 1);
    runner.Tap({900, 960});  // on the row, but clipped away: the tap reaches what lies behind
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 1);
    EXPECT_EQ(runner.GetEngine().HitTestForInput({900, 960}), &behind);
}

}  // namespace
}  // namespace sevenfold
