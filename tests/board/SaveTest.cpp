#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

using Save = BoardFixture;

TEST_F(Save, OnceAMoveHasSettledTheStoredGameIsTheGameOnScreenAndResumesAsSuch) {
    struct Case {
        const char* name;
        Rows board;
        int number;  // the piece's single brick
        Int2 drop;
    };
    const Case cases[] = {
        {"no merge", {".....", ".....", ".....", ".....", "....."}, 1, {2, 0}},
        {"one merge", {".....", ".....", ".....", ".....", "11..."}, 1, {2, 0}},
        // The routine saves while the cascade still runs; the cascade's end saves again.
        {"a cascade", {".....", ".....", "..2..", "..2..", "11..."}, 1, {2, 0}},
        {"an explosion", {".....", ".....", "12345", ".7...", "7...."}, 7, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        s.piece = {c.number};
        s.score = 5;
        Start(s);
        DropPieceAt(c.drop);
        Advance(3.0f);
        EXPECT_EQ(SavedNumbers(), Numbers());
        EXPECT_EQ(Saved()->Score(), Score());
        EXPECT_EQ(Saved()->GetNextBricks(), PieceNumbers());

        const Rows board = Numbers();
        const int score = Score();
        const std::vector<int> piece = PieceNumbers();
        Restart();
        EXPECT_EQ(Numbers(), board);
        EXPECT_EQ(Score(), score);
        EXPECT_EQ(PieceNumbers(), piece);
    }
}

TEST_F(Save, AMoveCommitsOnceAndEachLaterCoinTogetherWithTheSaveAfterIt) {
    struct Case {
        const char* name;
        Rows board;
        int number;
        Int2 drop;
        int commits;
    };
    // The drop's writes, up to the deal and its save, are one commit. A merge animation that
    // ends after the deal gives its coin then; the coin and the save of the board the
    // cascade leaves, when it ends there, are one commit more.
    const Case cases[] = {
        {"one merge", {".....", ".....", ".....", ".....", "11..."}, 1, {2, 0}, 2},
        {"a cascade", {".....", ".....", "..2..", "..2..", "11..."}, 1, {2, 0}, 3},
        {"an explosion", {".....", ".....", "12345", ".7...", "7...."}, 7, {1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        s.piece = {c.number};
        s.config.coinProbability = 1;
        Start(s);
        const int coins = UserProgress::Current().Coins();
        const int before = store.CommitCount();
        DropPieceAt(c.drop);
        Advance(3.0f);
        EXPECT_EQ(store.CommitCount() - before, c.commits);
        EXPECT_GT(UserProgress::Current().Coins(), coins);
        EXPECT_EQ(SavedNumbers(), Numbers());
    }
}

}  // namespace
}  // namespace sevenfold::testing
