/*
 * Checks where vertical, horizontal and grid layout groups put their children. A shared fixture
 * builds a canvas, a group and equal-sized children, and a test sets the group's fields, runs a
 * frame so that the layout takes effect, then compares positions. Those are measured from the
 * group's top-left corner, so they stay comparable when fitContent changes its height.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/GridLayoutGroup.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/HorizontalLayoutGroup.hpp"
#include "platform/MoveHelper.hpp"
#include "platform/VerticalLayoutGroup.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// A 1000 × 800 group at the screen's centre.
class LayoutGroups : public ::testing::Test {
protected:
    // Declared first because the initialisers of canvas and group use it.
    HeadlessRunner runner;
    Element& canvas = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
    Element& group = Box(canvas, "Group", {0, 0}, {1000, 800});

    std::vector<Element*> Children(int count, Float2 size) {
        std::vector<Element*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(&Box(group, "C" + std::to_string(i), {0, 0}, size));
        }
        return made;
    }
    // Where the child's top-left corner lies, from the group's top-left corner (y down).
    Float2 Placed(const Element& child) const {
        // Corner 1 is the top-left one; world y grows upwards, hence the swapped subtraction for
        // y.
        const Float3 corner = child.Rect().WorldCorners()[1];
        const Float3 topLeft = group.Rect().WorldCorners()[1];
        return {corner.x - topLeft.x, topLeft.y - corner.y};
    }
};

TEST_F(LayoutGroups, AVerticalListPlacesItsShownChildrenAndClosesTheGapAtOnce) {
    auto& list = group.AddComponent<VerticalLayoutGroup>();
    list.padding = {10, 20, 30, 40};
    list.spacing = 5;
    list.childAlignment = LayoutAlign::Center;
    auto rows = Children(3, {200, 100});
    rows[1]->Rect().SetPivot({0, 0});  // placing does not depend on the pivot
    runner.Frame();
    // Padding is left, right, top, bottom: 1000 - 10 - 20 leaves 970, and 10 + (970 - 200) / 2 =
    // 395. Each further row adds 100 + 5, giving 30, 135 and 240.
    EXPECT_EQ(Placed(*rows[0]), (Float2{395, 30}));  // centred in the 970 inside the padding
    EXPECT_EQ(Placed(*rows[1]), (Float2{395, 135}));
    EXPECT_EQ(Placed(*rows[2]), (Float2{395, 240}));

    // Hidden by a routine, after every Update: placed in the same frame all the same.
    MoveHelper::DelayedCall(rows[0]->AddComponent<Component>(), 0.01f,
                            [&] { rows[1]->SetActive(false); });
    runner.Frame();
    EXPECT_EQ(Placed(*rows[2]), (Float2{395, 135}));
    rows[1]->SetActive(true);
    list.stretchChildren = true;
    list.fitContent = true;
    runner.Frame();
    // Stretched children fill the width, so x falls from 395 to the left padding of 10.
    EXPECT_EQ(Placed(*rows[2]), (Float2{10, 240}));
    EXPECT_FLOAT_EQ(rows[2]->Rect().Width(), 970);
    EXPECT_FLOAT_EQ(group.Rect().Height(), 30 + 3 * 100 + 2 * 5 + 40);
}

TEST_F(LayoutGroups, AHorizontalRowPlacesLeftToRightAlignedAcross) {
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    row.padding = {10, 0, 20, 20};
    row.spacing = 15;
    row.childAlignment = LayoutAlign::End;
    auto items = Children(3, {100, 60});
    items[1]->Rect().SetSizeDelta({50, 200});
    runner.Frame();
    EXPECT_EQ(Placed(*items[0]), (Float2{10, 720}));  // at the bottom of the 760 inside
    // Each x adds the previous item's own width and the spacing: 10 + 100 + 15 = 125, then 125 +
    // 50 + 15 = 190. The bottom edge lies at 800 - 20 = 780, so the item 200 high starts at 580.
    EXPECT_EQ(Placed(*items[1]), (Float2{125, 580}));
    EXPECT_EQ(Placed(*items[2]), (Float2{190, 720}));
    items[0]->SetActive(false);
    runner.Frame();
    EXPECT_EQ(Placed(*items[1]), (Float2{10, 580}));
}

struct GridCase {
    const char* name;
    int columns;
    LayoutAlign align;
    int hidden;                    // -1: none
    // Exactly three entries, in that order, as the test indexes them directly.
    std::vector<Float2> expected;  // of the first, fifth and last shown tile
    float fittedHeight;
};

class GridLayout : public LayoutGroups, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, EightTilesFillRowsFromTheTopLeft) {
    const GridCase& c = GetParam();
    auto& grid = group.AddComponent<GridLayoutGroup>();
    grid.cellSize = {200, 300};
    grid.spacing = {40, 20};
    grid.padding = {20, 20, 10, 10};
    grid.columns = c.columns;
    grid.childAlignment = c.align;
    grid.fitContent = true;
    // Made 10 × 10 so that the width of 200 checked below can only come from cellSize.
    auto tiles = Children(8, {10, 10});
    if (c.hidden >= 0) {
        tiles[static_cast<std::size_t>(c.hidden)]->SetActive(false);
    }
    runner.Frame();
    std::vector<Element*> shown;
    for (Element* tile : tiles) {
        if (tile->ActiveSelf()) {
            shown.push_back(tile);
        }
    }
    EXPECT_EQ(Placed(*shown.front()), c.expected[0]);
    // Needs at least five shown tiles; hiding one of the eight leaves seven.
    EXPECT_EQ(Placed(*shown[4]), c.expected[1]);
    EXPECT_EQ(Placed(*shown.back()), c.expected[2]);
    EXPECT_FLOAT_EQ(shown.back()->Rect().Width(), 200);
    EXPECT_FLOAT_EQ(group.Rect().Height(), c.fittedHeight);
}

// A column step is 200 + 40 = 240 and a row step 300 + 20 = 320. Zero columns means as many as
// fit. Centring splits the spare 960 - 920 = 40, moving the block 20 right. With three columns the
// eighth tile is in the third row, second column: 20 + 240 = 260 and 10 + 2 × 320 = 650. With one
// hidden, the seventh shown tile is in the second row, third column: 20 + 2 × 240 = 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        // 960 inside: four columns of 200 + 3 × 40 = 920 fit.
        GridCase{"four_that_fit",
                 0,
                 LayoutAlign::Start,
                 -1,
                 {{20, 10}, {20, 330}, {740, 330}},
                 10 + 300 + 20 + 300 + 10},
        GridCase{
            "centred_block", 0, LayoutAlign::Center, -1, {{40, 10}, {40, 330}, {760, 330}}, 640},
        GridCase{"three_columns",
                 3,
                 LayoutAlign::Start,
                 -1,
                 {{20, 10}, {260, 330}, {260, 650}},
                 10 + 3 * 300 + 2 * 20 + 10},
        GridCase{"one_hidden_closes_up",
                 4,
                 LayoutAlign::Start,
                 2,
                 {{20, 10}, {20, 330}, {500, 330}},
                 640}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sevenfold
