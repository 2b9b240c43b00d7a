#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

using MergeRules = BoardFixture;

struct DropCase {
    const char* name;
    Rows board;
    std::vector<int> piece;
    Int2 drop;  // where the piece's first brick lands (the second lies to its right)
    Rows after;
    std::vector<int> scoreSteps;
};

TEST_F(MergeRules, ADropResolvesItsGroupsCascadesAndExplosions) {
    const DropCase cases[] = {
        {"three 1s in a row make a 2",
         {".....", ".....", ".....", ".....", "11..."},
         {1},
         {2, 0},
         {".....", ".....", ".....", ".....", "..2.."},
         {2}},
        {"an L of three, landing at the corner",
         {".....", ".....", ".....", "1....", ".1..."},
         {1},
         {0, 0},
         {".....", ".....", ".....", ".....", "2...."},
         {2}},
        {"four 3s make one 4, not a 5",
         {".....", ".....", ".....", "33...", "3...."},
         {3},
         {1, 0},
         {".....", ".....", ".....", ".....", ".4..."},
         {4}},
        {"a 2 joining 2s next to 3s cascades into a 4",
         {".....", ".....", "..3..", "..3..", "22..."},
         {2},
         {2, 0},
         {".....", ".....", ".....", ".....", "..4.."},
         {3, 4}},
        {"two equal numbers stay",
         {".....", ".....", ".....", ".....", "1...."},
         {1},
         {1, 0},
         {".....", ".....", ".....", ".....", "11..."},
         {}},
        {"three 7s explode with the 3 x 3 block around the landing cell",
         {".....", ".....", "66...", "12345", "..77."},
         {7},
         {1, 0},
         {".....", ".....", "66...", "...45", "....."},
         {8}},
        {"a pair of 5 and 2 completing two groups resolves the 2 first",
         {".....", ".....", ".....", "....2", "55..2"},
         {5, 2},
         {2, 0},
         {".....", ".....", ".....", ".....", "..63."},
         {3, 6}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = c.board;
        s.piece = c.piece;
        s.score = 10;
        Start(s);
        std::vector<int> steps;
        int last = Score();
        Board().State()->StateUpdate.Subscribe([&] {
            steps.push_back(Score() - last);
            last = Score();
        });
        DropPieceAt(c.drop);
        Advance(2.0f);
        EXPECT_EQ(Numbers(), c.after);
        EXPECT_EQ(steps, c.scoreSteps);
    }
}

}  // namespace
}  // namespace sevenfold::testing
