#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"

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

}  // namespace
}  // namespace sevenfold::testing
