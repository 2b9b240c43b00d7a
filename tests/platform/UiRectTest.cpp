/*
 * Verifies the rectangle arithmetic of the interface: anchors, pivot, size, scale and rotation
 * combine into world corners, and screen points map back into local space. The placement table
 * sets one child inside a fixed parent and checks both directions. The remaining tests cover
 * corner order, hit testing under a turned and scaled parent, size and position setters, and the
 * two ways to change a parent. Screen coordinates have y pointing up, and the numbers for elements
 * placed in the middle build on a screen centre of {540, 960}.
 */
#include "platform/UiRect.hpp"

#include <gtest/gtest.h>

#include "common/ScreenKit.hpp"
#include "platform/HeadlessRunner.hpp"

namespace sevenfold {
namespace {

// The tolerance absorbs the rounding of rotations, where a turn of 90 degrees seldom gives exact
// whole numbers. The text in what tells which corner or point failed.
void ExpectNear(Float2 actual, Float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

struct PlacementCase {
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the rectangle itself; position and
    // size delta are in units. The size delta is added to the span between the anchors: stretched
    // over 400 × 200, a delta of {-20, -10} gives 380 × 190.
    Float2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Float3 scale;
    // In degrees, counter-clockwise. At 90 the corner offset {-20, -10} from the pivot becomes
    // {10, -20}, which puts corner 0 at {310, 380}.
    float rotationZ;
    // Expected world corners 0 (bottom-left) and 2 (top-right) as laid out before rotation,
    // and the pivot's world position.
    Float2 corner0, corner2, pivot_world;

    // GoogleTest finds this through the argument's type and prints the case name in place of a
    // dump of the struct's bytes.
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

// The parent is a 400 × 200 rectangle whose bottom-left corner is at (100, 300) on screen.
// clang-format off
const PlacementCase kPlacements[] = {
    // name                                  anchorMin     anchorMax     anchored  sizeDelta pivot         scale      rotZ corner0     corner2     pivot
    {"centre anchors, centre pivot",         {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},   {40, 20}, {0.5f, 0.5f}, {1, 1, 1}, 0,   {280, 390}, {320, 410}, {300, 400}},
    {"bottom-left anchors, offset",          {0, 0},       {0, 0},       {10, 5},  {40, 20}, {0, 0},       {1, 1, 1}, 0,   {110, 305}, {150, 325}, {110, 305}},
    {"top-right anchors, pivot top-right",   {1, 1},       {1, 1},       {0, 0},   {40, 20}, {1, 1},       {1, 1, 1}, 0,   {460, 480}, {500, 500}, {500, 500}},
    {"stretched with inset",                 {0, 0},       {1, 1},       {0, 0},   {-20, -10}, {0.5f, 0.5f}, {1, 1, 1}, 0, {110, 305}, {490, 495}, {300, 400}},
    {"scaled about a corner pivot",          {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},   {40, 20}, {0, 0},       {2, 3, 1}, 0,   {300, 400}, {380, 460}, {300, 400}},
    {"turned 90 degrees about its centre",   {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},   {40, 20}, {0.5f, 0.5f}, {1, 1, 1}, 90,  {310, 380}, {290, 420}, {300, 400}},
};
// clang-format on

class UiRectPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(UiRectPlacement, WorldCornersAndPivotFollowTheRules) {
    const PlacementCase& c = GetParam();
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
    Element& parent = root.CreateChild("Parent");
    // With anchors and pivot all at the bottom left, the anchored position is directly the
    // parent's lower corner on screen.
    parent.Rect().SetAnchors({0, 0}, {0, 0});
    parent.Rect().SetPivot({0, 0});
    parent.Rect().SetAnchoredPosition({100, 300});
    parent.Rect().SetSizeDelta({400, 200});

    Element& child = parent.CreateChild("Child");
    UiRect& rect = child.Rect();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetPivot(c.pivot);
    rect.SetLocalScale(c.scale);
    rect.SetLocalRotation(Quat::FromEuler(0, 0, c.rotationZ));

    auto corners = rect.WorldCorners();
    ExpectNear(corners[0].XY(), c.corner0, "corner 0");
    ExpectNear(corners[2].XY(), c.corner2, "corner 2");
    ExpectNear(rect.WorldPosition().XY(), c.pivot_world, "pivot");

    // Every corner maps back onto the rectangle's own corner, whatever the transform.
    RectArea area = rect.LocalArea();
    Float2 local;
    // ASSERT, because local has no meaning when the conversion reports failure. In the scaled case
    // the screen point {380, 460} must come back as {40, 20}, with the factors 2 and 3 divided out
    // again.
    ASSERT_TRUE(rect.ScreenPointToLocal(corners[2].XY(), local));
    ExpectNear(local, area.Max(), "screen to local of corner 2");
    ASSERT_TRUE(rect.ScreenPointToLocal(corners[0].XY(), local));
    ExpectNear(local, area.min, "screen to local of corner 0");
}

INSTANTIATE_TEST_SUITE_P(Cases, UiRectPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "centre anchors, centre pivot" turns into
                             // "centre_anchors__centre_pivot". Names must still differ after the
                             // replacement.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(UiRect, CornerOrderIsBottomLeftTopLeftTopRightBottomRight) {
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
    Element& box = root.CreateChild("Box");
    // Centred at {540, 960}, a 20 × 10 box spans 530 to 550 and 955 to 965; the corners run
    // clockwise from the bottom left.
    box.Rect().SetSizeDelta({20, 10});
    auto c = box.Rect().WorldCorners();
    ExpectNear(c[0].XY(), {530, 955}, "0");
    ExpectNear(c[1].XY(), {530, 965}, "1");
    ExpectNear(c[2].XY(), {550, 965}, "2");
    ExpectNear(c[3].XY(), {550, 955}, "3");
}

TEST(UiRect, HitTestRespectsRotationAndScaleOfAncestors) {
    HeadlessRunner runner;
    Element& canvas = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
    Element& holder = canvas.CreateChild("Holder");
    holder.Rect().SetLocalRotation(Quat::FromEuler(0, 0, 90));
    holder.Rect().SetLocalScale({2, 2, 1});
    // A 100 × 10 bar, turned upright by its parent and doubled: 20 wide, 200 tall on screen.
    Element& bar = testing::Box(holder, "Bar", {0, 0}, {100, 10});

    // The bar covers x 530 to 550 and y 860 to 1060. This point is inside only when both the turn
    // and the doubling count: without the scale the bar would end at 1010.
    EXPECT_TRUE(bar.Rect().ContainsScreenPoint({540, 960 + 95}));
    // Would be a hit if the rotation were ignored, since the bar would then reach from 440 to 640
    // across.
    EXPECT_FALSE(bar.Rect().ContainsScreenPoint({540 + 50, 960}));
    EXPECT_EQ(runner.GetEngine().BuildDrawList().HitTest({540, 960 + 95}), &bar);
    // The point lies over the canvas, but neither the canvas nor the holder counts as a hit.
    EXPECT_EQ(runner.GetEngine().BuildDrawList().HitTest({540 + 50, 960}), nullptr);
}

TEST(UiRect, SetSizeKeepsAnchorsAndLocalPositionMovesThePivot) {
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
    Element& bar = root.CreateChild("Bar");
    bar.Rect().SetAnchors({0, 0}, {1, 0});
    // The anchors span the parent's width, so reaching 300 has to come from the size delta; moving
    // the anchors would break the check below.
    bar.Rect().SetSizeAlongAxis(Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(bar.Rect().Width(), 300);
    EXPECT_EQ(bar.Rect().AnchorMax(), (Float2{1, 0}));

    bar.Rect().SetLocalPosition({10, 20, 0});
    ExpectNear(bar.Rect().LocalPosition().XY(), {10, 20}, "local position");
    // A local position is measured from the parent's pivot at {540, 960} and not from the anchors,
    // which gives {550, 980}.
    ExpectNear(bar.Rect().WorldPosition().XY(), {550, 980}, "world position");
}

TEST(UiRect, ReparentingKeepsWorldPlacementOrLocalValues) {
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
    Element& turned = root.CreateChild("Turned");
    turned.Rect().SetAnchoredPosition({100, 50});
    turned.Rect().SetLocalRotation(Quat::FromEuler(0, 0, 90));
    turned.Rect().SetLocalScale({2, 2, 1});

    Element& kept = root.CreateChild("Kept");
    kept.Rect().SetAnchoredPosition({-30, 40});
    auto before = kept.Rect().WorldCorners();
    // With true the placement on screen is kept, so the local values must be worked out anew
    // against a parent that is turned and doubled. Comparing four corners covers position,
    // rotation and scale together.
    kept.SetParent(&turned, true);
    auto after = kept.Rect().WorldCorners();
    for (int i = 0; i < 4; ++i) {
        ExpectNear(after[i].XY(), before[i].XY(), "corner kept in place");
    }

    Element& moved = root.CreateChild("Moved");
    moved.Rect().SetAnchoredPosition({10, 0});
    // With false the local values stay and the element moves. The parent's pivot is at {640,
    // 1010}; {10, 0} doubled and turned becomes {0, 20}, hence {640, 1030}.
    moved.SetParent(&turned, false);
    EXPECT_EQ(moved.Rect().AnchoredPosition(), (Float2{10, 0}));
    // Its parent turns it: +x in the parent is +y on screen, doubled.
    ExpectNear(moved.Rect().WorldPosition().XY(), {640, 1030}, "moved with the parent");
}

}  // namespace
}  // namespace sevenfold
