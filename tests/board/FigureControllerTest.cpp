/*
 * Drives a figure with simulated presses, drags and taps and checks where it goes and what it
 * reports. Build sets up a screen with the figure, its bricks and a sibling, then counts the
 * PointerUp and PointerClick reports. While held, the figure follows the pointer so that its
 * lowest brick floats above it; on release it glides back to its rest position and scale. Bricks
 * are what make it respond: without them, or when blocked, presses and drags leave it in place.
 */
#include "board/FigureController.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/HeadlessRunner.hpp"

namespace sevenfold {
namespace {

constexpr Float2 kRest{0, -600};
constexpr float kLift = 150;

// A figure resting low on a full-screen area (centre-anchored, so local points of the area
// are anchored positions of the figure), with a sibling drawn above it at first.
class FigureControllerTest : public ::testing::Test {
protected:
    void Build(std::vector<Float2> brickPositions) {
        // The positions are captured by value because the screen is built later, when Load runs
        // this function.
        runner.Register("Figure", [brickPositions](Screen& screen) {
            Element& canvas = screen.CreateCanvas("Canvas");
            Element& area = canvas.CreateChild("Area");
            area.Rect().SetSizeDelta({1080, 1920});
            Element& figureElement = testing::Box(area, "Figure", kRest, {300, 300});
            // The reduced scale at rest lets the tests see the figure grow to 1 while held and
            // shrink again on release.
            figureElement.Rect().SetLocalScale({0.8f, 0.8f, 1});
            testing::Box(area, "Other", {400, 800}, {100, 100});
            auto& figure = figureElement.AddComponent<FigureController>();
            figure.verticalOffset = kLift;
            int index = 0;
            for (Float2 position : brickPositions) {
                Element& brick = testing::Box(figureElement, "Brick" + std::to_string(index++),
                                              position, {90, 90});
                figure.bricks.push_back(brick.AddComponent<Brick>());
            }
        });
        runner.Load("Figure");
        figure = runner.Find<FigureController>("Canvas/Area/Figure");
        figure->PointerUp.Subscribe([this](FigureController&) { ++drops; });
        figure->PointerClick.Subscribe([this](FigureController&) { ++clicks; });
    }

    Float2 Position() const { return figure->Rect().AnchoredPosition(); }
    // Moves the origin from the centre of the 1080 by 1920 area to its corner, so the rest point
    // {0, -600} is {540, 360} on screen.
    static Float2 OnScreen(Float2 anchored) { return {anchored.x + 540, anchored.y + 960}; }

    HeadlessRunner runner;
    FigureController* figure = nullptr;
    int drops = 0;
    int clicks = 0;
};

TEST_F(FigureControllerTest, IsHeldAboveThePointerAndGlidesBackOnRelease) {
    Build({{0, -50}, {0, 50}});
    // The lower brick sits 50 below the pivot, which at scale 0.8 is 40, so the press hits its
    // centre.
    const Float2 pressed = OnScreen(kRest + Float2{0, -40});
    runner.Press(pressed);
    EXPECT_EQ(figure->GetElement().SiblingIndex(), 1) << "drawn above its siblings while held";

    const Float2 target{200, 100};
    runner.DragTo(OnScreen(target), 3);
    runner.Advance(0.2f);
    // The lowest brick's centre (50 below the figure's pivot) sits verticalOffset above the
    // pointer.
    EXPECT_NEAR(Position().x, target.x, 1e-3);
    // For the target at 100 this is 100 + 50 + 150 = 300. The offset of 50 counts in full because
    // the figure has grown to scale 1.
    EXPECT_NEAR(Position().y, target.y + 50 + kLift, 1e-3);
    EXPECT_FLOAT_EQ(figure->Rect().LocalScale().x, 1);

    runner.Release();
    EXPECT_EQ(drops, 1);
    runner.Advance(0.2f);
    EXPECT_EQ(Position(), kRest);
    EXPECT_FLOAT_EQ(figure->Rect().LocalScale().x, 0.8f);
    // A drag ends in a drop report without also counting as a click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(FigureControllerTest, WithoutBricksItIgnoresPressAndDragButStillGlidesOnRelease) {
    Build({});
    runner.Press(OnScreen(kRest));
    runner.DragTo(OnScreen({300, 300}), 3);
    EXPECT_EQ(Position(), kRest);
    EXPECT_EQ(figure->GetElement().SiblingIndex(), 0);
    EXPECT_EQ(figure->RunningRoutineCount(), 0u);

    // No drop is reported without bricks, yet the release still starts the routines that bring the
    // figure home.
    runner.Release();
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(figure->RunningRoutineCount(), 2u) << "the glide back runs anyway";
    runner.Advance(0.2f);
    EXPECT_EQ(Position(), kRest);
}

TEST_F(FigureControllerTest, ABlockedFigureStaysWhereItIs) {
    Build({{0, 0}});
    figure->SetIsBlocked(true);
    // Blocking covers the whole gesture, from press to release, so not even the glide back is
    // started.
    runner.Drag(OnScreen(kRest), OnScreen({300, 300}), 3);
    runner.Advance(0.2f);
    EXPECT_EQ(Position(), kRest);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(figure->RunningRoutineCount(), 0u);
}

TEST_F(FigureControllerTest, AClickIsReportedOnlyWhileItHoldsBricks) {
    Build({{100, 100}});
    // The tap falls on the body of the figure, which reaches 120 from its centre at scale 0.8, and
    // well away from the brick at {80, 80}. The click belongs to the figure, not to the brick.
    runner.Tap(OnScreen(kRest + Float2{-100, -100}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drops, 1) << "a tap is also a release";

    figure->bricks.front()->GetElement().Destroy();
    runner.Frame();
    runner.Tap(OnScreen(kRest + Float2{-100, -100}));
    EXPECT_EQ(clicks, 1) << "a destroyed brick no longer counts";
}

TEST_F(FigureControllerTest, RotateTurnsToAnAbsoluteAngleWithTheBricksUpright) {
    Build({{0, -50}, {0, 50}});
    figure->Rotate(90);
    // Repeating the same angle must leave the figure at 90; a relative turn would end at 180.
    figure->Rotate(90);
    EXPECT_NEAR(figure->Rect().LocalEulerAngles().z, 90, 1e-3);
    for (const auto& brick : figure->bricks) {
        // Each brick turns back by the angle of the figure, 360 - 90 = 270, so that it stays
        // upright in the world.
        EXPECT_NEAR(brick->Rect().LocalEulerAngles().z, 270, 1e-3);
        EXPECT_TRUE(
            Quat::SameRotation(figure->Rect().WorldRotation() * Quat{}, Quat::FromEuler(0, 0, 90)));
        EXPECT_TRUE(Quat::SameRotation(brick->Rect().WorldRotation(), Quat::Identity()));
    }
}

TEST_F(FigureControllerTest, TheLowestBrickAsTurnedNowLandsOnThePointer) {
    Build({{0, -50}, {0, 80}});
    const Float2 point = OnScreen({10, 20});
    // The result is 20 + 50, without the 150 of verticalOffset and without the rest scale of 0.8.
    EXPECT_NEAR(figure->ScreenPointToAnchoredPosition(point).y, 20 + 50, 1e-3);
    // Upside down, the brick at 80 becomes the lowest, so the distance changes from 50 to 80.
    figure->Rotate(180);
    EXPECT_NEAR(figure->ScreenPointToAnchoredPosition(point).y, 20 + 80, 1e-3);
    EXPECT_NEAR(figure->ScreenPointToAnchoredPosition(point).x, 10, 1e-3);
}

TEST_F(FigureControllerTest, ResetPositionStopsTheGlideAndRestsAtOnce) {
    Build({{0, 0}});
    runner.Drag(OnScreen(kRest), OnScreen({300, 300}), 3);
    // Called right after the release, with the glide still to run. A routine left over would move
    // the figure again during the frames below.
    figure->ResetPosition();
    EXPECT_EQ(figure->RunningRoutineCount(), 0u);
    EXPECT_EQ(Position(), kRest);
    runner.Frames(3);
    EXPECT_EQ(Position(), kRest);
    EXPECT_FLOAT_EQ(figure->Rect().LocalScale().x, 0.8f);
}

}  // namespace
}  // namespace sevenfold
