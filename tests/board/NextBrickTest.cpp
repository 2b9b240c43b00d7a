/*
 * Handles the piece with taps and drags and checks how it turns, lifts, follows the pointer,
 * glides back and lands. Tests start a board with a chosen piece, aim at a brick's current screen
 * point, let time pass and then read angles, positions and the click and up counters. A turn
 * rotates the piece one way and its bricks the other, so both angles have to be checked together.
 * Several tests act while a tween is still running, which makes frame length and waiting times
 * part of what they test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

class NextBrick : public BoardFixture {
protected:
    // Counters are cleared and handlers added after Start, so a test can call this repeatedly and
    // count from zero for the piece then in play.
    void StartWithPiece(std::vector<int> numbers) {
        BoardSetup s;
        s.piece = std::move(numbers);
        Start(s);
        clicks = 0;
        ups = 0;
        Piece().PointerClick.Subscribe([this](NextBrickController&) { ++clicks; });
        Piece().PointerUp.Subscribe([this](NextBrickController&) { ++ups; });
    }

    float PieceAngle() const { return Piece().Rect().LocalEulerAngles().z; }
    float BrickAngle(int i) const { return Piece().bricks[i]->Rect().LocalEulerAngles().z; }
    Float2 PiecePosition() const { return Piece().Rect().AnchoredPosition(); }
    float PieceScale() const { return Piece().Rect().LocalScale().x; }
    // Computed afresh on each call, so it follows the piece through turns and drags. Keep a copy
    // to compare with an earlier place.
    Float2 BrickPoint(int i) const { return ScreenPoint(*Piece().bricks[i]); }

    int clicks = 0;
    int ups = 0;
};

TEST_F(NextBrick, ATapTurnsThePieceClockwiseAndItsBricksBackSoTheirNumbersStayUpright) {
    for (const std::vector<int>& numbers : {std::vector<int>{2, 5}, std::vector<int>{4}}) {
        SCOPED_TRACE(numbers.size());
        StartWithPiece(numbers);
        const Float2 single = BrickPoint(0);
        TurnPiece();
        // A clockwise quarter turn reads as 270, not -90. The bricks' angles are relative to the
        // piece, and 270 + 90 is a full circle, so the numbers look upright.
        EXPECT_NEAR(PieceAngle(), 270, 0.01);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_NEAR(BrickAngle(static_cast<int>(i)), 90, 0.01);
        }
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(ups, 0);
        if (numbers.size() == 1) {
            EXPECT_NEAR(BrickPoint(0).x, single.x, 0.01);  // a lone brick sits at the centre
            EXPECT_NEAR(BrickPoint(0).y, single.y, 0.01);
        } else {
            // The first brick starts on the left, and a clockwise turn carries the left end to the
            // top.
            EXPECT_GT(BrickPoint(0).y, BrickPoint(1).y);  // the first brick went up
        }
        for (int turn = 0; turn < 3; ++turn) {
            TurnPiece();
        }
        // After four turns the angle may read 0 or just under 360. Adding 0.5 before the modulo
        // brings both close to 0.5: 359.999 becomes 360.499, then 0.499.
        EXPECT_NEAR(std::fmod(PieceAngle() + 0.5f, 360.0f), 0.5f, 0.01);
    }
}

TEST_F(NextBrick, ATapWhileATurnRunsIsIgnored) {
    StartWithPiece({2, 5});
    runner.Tap(BrickPoint(0));
    runner.Tap(BrickPoint(0));  // within the 0.15 s of the first turn
    // Long enough for two turns of 0.15 s, so a second tap that was merely postponed would show up
    // as 180.
    Advance(0.3f);
    EXPECT_NEAR(PieceAngle(), 270, 0.01);
    EXPECT_EQ(clicks, 1);
}

TEST_F(NextBrick, ADraggedPieceGrowsAndHoldsItsLowestBrickAboveThePointer) {
    for (const int turns : {0, 1}) {
        SCOPED_TRACE(turns);
        StartWithPiece({2, 5});
        for (int t = 0; t < turns; ++t) {
            TurnPiece();
        }
        const Float2 start = BrickPoint(0);
        runner.Press(start);
        runner.DragTo(start + Float2{100, 300});
        Advance(0.15f);
        EXPECT_EQ(PieceScale(), 1);
        const Float2 pointer = runner.PointerPosition();
        // Taking the minimum suits both orientations: unturned, the two bricks are level; after
        // one turn the second is the lower.
        const float lowest = std::min(BrickPoint(0).y, BrickPoint(1).y);
        EXPECT_NEAR(lowest, pointer.y + setup.config.verticalOffset, 0.01);
        runner.DragTo(pointer + Float2{-50, 40});  // follows the pointer from now on
        // Checked without a further Advance, so the piece must already have followed the pointer's
        // 40 upwards.
        EXPECT_NEAR(std::min(BrickPoint(0).y, BrickPoint(1).y), lowest + 40, 0.01);
        runner.Release();
    }
}

TEST_F(NextBrick, TheLiftAndTheGlideShowInTheFrameOfEachTweenStep) {
    // Frames of 1/32 s: a 0.1 s tween started in frame F takes its last step in frame F + 3,
    // the frame the piece's scale tween ends too.
    StartWithPiece({2, 5});
    // 1/32 is exact in binary, so frame times add up without rounding. Three frames are 0.09375 s
    // and four are 0.125 s, which puts the tween's end at 0.1 s clearly between them.
    runner.SetFrameSeconds(1.0f / 32);
    const Float2 rest = PiecePosition();
    const float restScale = PieceScale();
    runner.Press(BrickPoint(0));
    runner.DragTo({540, 1850});  // above the board: nothing fits
    runner.Frames(3);
    // Proves that the scale tween has just ended. The position is then read in the same frame, so
    // a lift shown one frame late would fail.
    ASSERT_EQ(PieceScale(), 1);
    EXPECT_NEAR(std::min(BrickPoint(0).y, BrickPoint(1).y),
                runner.PointerPosition().y + setup.config.verticalOffset, 0.01);

    runner.Release();
    ASSERT_EQ(Piece().bricks.size(), 2u);
    runner.Frames(3);
    ASSERT_EQ(PieceScale(), restScale);
    EXPECT_EQ(PiecePosition(), rest);
}

TEST_F(NextBrick, ADropThatDoesNotFitGlidesBackToRestInATenthOfASecond) {
    StartWithPiece({2, 5});
    const Float2 rest = PiecePosition();
    const float restScale = PieceScale();
    DragPieceTo({540, 1850});  // above the board
    runner.Release();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(Piece().bricks.size(), 2u);
    // Right after the release the piece still holds its bricks and has not jumped home; the glide
    // is yet to run.
    EXPECT_NE(PiecePosition(), rest);
    Advance(0.1f);
    EXPECT_EQ(PiecePosition(), rest);
    EXPECT_EQ(PieceScale(), restScale);
    EXPECT_EQ(clicks, 0);
}

TEST_F(NextBrick, ADropThatFitsEmptiesThePieceWhichReturnsUprightWithTheNextDeal) {
    StartWithPiece({2, 5});
    const Float2 rest = PiecePosition();
    // With one turn the first brick lies above the second, so the 2 lands on {1, 1} and the 5 on
    // {1, 0}.
    DropPieceAt({1, 1}, 1);
    EXPECT_EQ(ups, 1);
    // Read before time advances: the bricks leave the piece on landing, and the next deal comes
    // later.
    EXPECT_TRUE(Piece().bricks.empty());
    EXPECT_EQ(Numbers(), (Rows{".....", ".....", ".....", ".2...", ".5..."}));
    EXPECT_EQ(Board().BrickAt({1, 1})->Rect().LocalEulerAngles().z, 0);  // upright on the board
    Advance(0.3f);
    EXPECT_FALSE(Piece().bricks.empty());
    EXPECT_EQ(PiecePosition(), rest);
    EXPECT_EQ(PieceAngle(), 0);
}

TEST_F(NextBrick, ABlockedPieceIgnoresPressDragAndReleaseButStillReportsAClickOnItself) {
    StartWithPiece({2, 5});
    Piece().SetIsBlocked(true);
    const Float2 rest = PiecePosition();
    DragPieceTo({540, 1200});
    runner.Release();
    Advance(0.2f);
    EXPECT_EQ(PiecePosition(), rest);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(PieceAngle(), 0);
    // Between the bricks lies the piece's own hit area.
    runner.Tap((BrickPoint(0) + BrickPoint(1)) * 0.5f);
    // One click in total, so the blocked drag gave none. The tap is reported, yet the angle stays
    // 0.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PieceAngle(), 0);
}

TEST_F(NextBrick, ATurnCutShortLeavesAPieceThatTurnsAgainAndBricksThatLandUpright) {
    // A drag released while the turn runs: the piece takes the turn's end.
    StartWithPiece({2, 5});
    runner.Tap(BrickPoint(0));
    runner.Drag(BrickPoint(0), BrickPoint(0) + Float2{0, 200}, 2);
    Advance(0.3f);
    EXPECT_NEAR(PieceAngle(), 270, 0.01);
    EXPECT_NEAR(BrickAngle(0), 90, 0.01);
    TurnPiece();
    // Counts on from where the interrupted turn ended: 270 - 90 = 180.
    EXPECT_NEAR(PieceAngle(), 180, 0.01);

    // A reset while the turn runs.
    runner.Tap(BrickPoint(0));
    // The tap was heading from 180 to 90. The reset puts the angle back to 0, so the next turn
    // ends at 270.
    Piece().ResetPosition();
    Advance(0.3f);
    TurnPiece();
    EXPECT_NEAR(PieceAngle(), 270, 0.01);

    // A drop while the turn runs: the bricks' own turns must not outlast the landing. Small
    // frames leave room for the lift within the 0.15 s of the turn.
    StartWithPiece({2, 5});
    runner.SetFrameSeconds(1.0f / 120);
    runner.Tap(BrickPoint(0));
    runner.Press(BrickPoint(0));
    runner.DragTo(BrickPoint(0) + Float2{0, 60});
    // 12 frames of 1/120 s are 0.1 s, enough for the lift and still short of the turn's 0.15 s.
    runner.Frames(12);
    // The lifted piece follows the pointer one to one, so moving the pointer by the brick's
    // distance from the cell centre puts the brick there.
    runner.DragTo(runner.PointerPosition() + (CellCentre({2, 2}) - BrickPoint(0)));
    // Guards the setup: if the turn had already ended, the release would no longer test a drop
    // during a turn.
    ASSERT_TRUE(Piece().IsTurning());
    runner.Release();
    ASSERT_TRUE(Piece().bricks.empty());
    Advance(0.3f);
    EXPECT_EQ(Numbers(), (Rows{".....", ".....", "..2..", "..5..", "....."}));
    // The wait outlasts the rest of the turn, so a brick tween still running after the landing
    // would have changed this angle.
    EXPECT_EQ(Board().BrickAt({2, 2})->Rect().LocalEulerAngles().z, 0);
    EXPECT_EQ(Board().BrickAt({2, 1})->Rect().LocalEulerAngles().z, 0);
}

}  // namespace
}  // namespace sevenfold::testing
