/*
 * Drops pieces through the script player on a live game screen and reads the board back to see
 * where the bricks land. Each game is stored before the screen is loaded, which then starts from
 * it. Drop gives an empty result when it has nothing to report, even if the piece misses the
 * board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameScreenFixture.hpp"
#include "platform/Json.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

class ScriptPlayerTest : public GameScreenFixture {
protected:
    // An empty cell reads as 0.
    int At(Int2 cell) {
        const NumberedBrick* brick = Selector().CurrentGame()->BrickAt(cell);
        return brick ? brick->Number() : 0;
    }
};

// A pair of 2 and 5 dropped with its 2 on (2, 2): where the 5 lands for each orientation.
TEST_F(ScriptPlayerTest, OrientationPutsThePairsSecondBrickClockwiseAroundTheFirst) {
    // Clockwise with y growing upwards: right of the first brick, below it, left of it, above it.
    const Int2 second[] = {{3, 2}, {2, 1}, {1, 2}, {2, 3}};
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        StoreGame("Classic", {5, 5}, {}, {2, 5});
        ResetInstances();
        LoadShipped();
        ASSERT_EQ(Drop({2, 2}, turns), std::nullopt);
        EXPECT_EQ(At({2, 2}), 2);
        EXPECT_EQ(At(second[turns]), 5);
        EXPECT_FALSE(Selector().CurrentPiece()->bricks.empty()) << "the next piece is dealt";
    }
}

TEST_F(ScriptPlayerTest, APieceLeftTurnedByAMissIsBroughtToTheAskedOrientation) {
    StoreGame("Classic", {5, 5}, {}, {2, 5});
    LoadShipped();
    // Turned twice, the 5 would lie left of the 2, off the board: the piece glides back turned.
    ASSERT_EQ(Drop({0, 0}, 2), std::nullopt);
    EXPECT_EQ(At({0, 0}), 0);
    ASSERT_EQ(Selector().CurrentPiece()->bricks.size(), 2u);

    // The piece still stands at two turns, so asking for 0 has to turn it back.
    ASSERT_EQ(Drop({2, 2}, 0), std::nullopt);
    EXPECT_EQ(At({2, 2}), 2);
    EXPECT_EQ(At({3, 2}), 5);
}

TEST_F(ScriptPlayerTest, StateLineShowsTheLiveGame) {
    // The 1 dropped on (2, 0) makes a row of three with (0, 0) and (1, 0); they merge into a 2
    // where it fell, for a score of 2. The 7 and the top score of 9 stay.
    StoreGame("Classic", {5, 5}, {{0, 0, 1}, {1, 0, 1}, {4, 4, 7}}, {1}, 9);
    UserProgress::Current().SetCoins(4);
    LoadShipped();
    ASSERT_EQ(Drop({2, 0}), std::nullopt);
    const auto state = json::Parse(player.StateJson(), "state");
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["gameId"], "Classic");
    std::vector<int> field(25, 0);
    field[GameState::FieldIndex({2, 0}, 5)] = 2;
    field[GameState::FieldIndex({4, 4}, 5)] = 7;
    EXPECT_EQ((*state)["field"], field);
    EXPECT_EQ((*state)["nextBricks"].size(), Selector().CurrentPiece()->bricks.size());
    EXPECT_EQ((*state)["score"], 2);
    EXPECT_EQ((*state)["topScore"], 9);
    EXPECT_GE((*state)["coins"].get<int>(), 4);
    EXPECT_EQ((*state)["isGameOver"], false);
}

}  // namespace
}  // namespace sevenfold::testing
