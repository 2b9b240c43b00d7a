// A move ends with two writes: the board with the new piece, then the game-over flag when that
// piece fits nowhere. The app killed between the two left a running game with no move left,
// and the resumed game never tested it again: the player could do nothing and the game never
// ended.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/cli/BoardNumbers.hpp"
#include "common/GameScreenFixture.hpp"

namespace sevenfold::testing {
namespace {

class ResumeWithNoMoveLeft : public GameScreenFixture {};

TEST_F(ResumeWithNoMoveLeft, EndsTheGameAtOnce) {
    struct Case {
        const char* what;
        // Column by column from the bottom, 0 for the free cells.
        std::vector<int> board;
        std::vector<int> piece;
        bool over;
    };
    std::vector<int> full(25);
    for (int i = 0; i < 25; ++i) {
        full[static_cast<std::size_t>(i)] = 1 + (i / 5 + i % 5) % 2;
    }
    std::vector<int> oneFree = full;
    oneFree[12] = 0;
    const Case cases[] = {
        {"a full board", full, {3}, true},
        // A saved pair that no longer fits comes back as its first brick, which does.
        {"one free cell and a pair", oneFree, {3, 4}, false},
        {"one free cell and a single brick", oneFree, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::tuple<int, int, int>> bricks;
        for (int i = 0; i < 25; ++i) {
            if (c.board[static_cast<std::size_t>(i)] != 0) {
                bricks.emplace_back(i / 5, i % 5, c.board[static_cast<std::size_t>(i)]);
            }
        }
        ResetInstances();
        StoreGame("Classic", {5, 5}, bricks, c.piece, 40);
        LoadShipped();

        GameController_Merged& game = *Selector().CurrentGame();
        EXPECT_EQ(game.State()->IsGameOver(), c.over);
        EXPECT_EQ(GameState::FromJson(store.GetString("Classic"), "saved")->IsGameOver(), c.over);
        EXPECT_EQ(Selector().fieldBlocker->ActiveSelf(), c.over) << "the game-over cover";
        EXPECT_EQ(BoardNumbers(game), c.board) << "the saved board stays as it was";
        EXPECT_EQ(game.State()->TopScore(), 40);
    }
}

}  // namespace
}  // namespace sevenfold::testing
