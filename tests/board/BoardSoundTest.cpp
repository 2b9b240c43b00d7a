/*
 * Plays moves on a small prepared board and compares the whole list of effects heard so far, in
 * order, so that an extra, missing or early sound fails too. The list keeps growing through a
 * test, which is why later expectations repeat the earlier names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

using BoardSound = BoardFixture;
using Clips = std::vector<std::string>;

TEST_F(BoardSound, TapsDropsAndMergesPlayTheirEffects) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", ".....", "11..."};
    s.piece = {1};
    Start(s);
    TurnPiece();
    EXPECT_EQ(Sounds(), (Clips{"Sfx/Click"}));

    DropPieceAt({4, 4});  // no merge
    Advance(0.5f);
    EXPECT_EQ(Sounds(), (Clips{"Sfx/Click", "Sfx/Landing"}));
}

TEST_F(BoardSound, AMergeSoundsOnceItsBricksHaveArrivedAndATapDuringASlideIsSilent) {
    BoardSetup s;
    // The landing 1 makes three 1s, which become a 2 at {2, 0} right under the two 2s, so a second
    // merge follows.
    s.board = {".....", ".....", "..2..", "..2..", "11..."};
    s.piece = {1};
    Start(s);
    DropPieceAt({2, 0});
    EXPECT_EQ(Sounds(), (Clips{"Sfx/Landing"}));
    Advance(0.2f);  // the first step has joined its bricks; the next piece is dealt
    EXPECT_EQ(Sounds(), (Clips{"Sfx/Landing", "Sfx/Merging"}));
    // Gives up after 60 frames, so a second step that does not start fails at the assertion below
    // instead of looping on.
    for (int frame = 0; frame < 60 && !Board().IsAnimating(); ++frame) {
        Advance(1.0f / 60);  // until the cascade's second step slides
    }
    ASSERT_TRUE(Board().IsAnimating());
    ASSERT_FALSE(Piece().bricks.empty());
    runner.Tap(ScreenPoint(*Piece().bricks.front()));
    EXPECT_EQ(Sounds(), (Clips{"Sfx/Landing", "Sfx/Merging"}));
    Advance(1.0f);
    EXPECT_EQ(Sounds(), (Clips{"Sfx/Landing", "Sfx/Merging", "Sfx/Merging"}));
}

}  // namespace
}  // namespace sevenfold::testing
