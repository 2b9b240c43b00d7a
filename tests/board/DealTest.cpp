/*
 * Checks what the board deals as the next piece and when it declares the game lost. Random deals
 * are repeated over fixed seeds, so a failure can be reproduced by its seed, while boards with few
 * or isolated holes force the cases where a pair does not fit.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

using Deal = BoardFixture;

// No two orthogonally neighbouring cells are free.
const Rows kIsolatedHoles = {"1.1.1", "23232", ".3.3.", "45454", "5.5.5"};

TEST_F(Deal, ANewGameDealsOneOrTwoDifferentNumbersLaidOutAroundThePieceCentre) {
    std::set<std::size_t> sizes;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        BoardSetup s;
        // An empty piece leaves the numbers to the seeded deal instead of prescribing them.
        s.piece = {};
        s.seed = seed;
        Start(s);
        const std::vector<int> numbers = PieceNumbers();
        sizes.insert(numbers.size());
        ASSERT_GE(numbers.size(), 1u);
        ASSERT_LE(numbers.size(), 2u);
        for (const int n : numbers) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 7);
        }
        const auto& bricks = Piece().bricks;
        if (numbers.size() == 2) {
            EXPECT_NE(numbers[0], numbers[1]);
            // The bricks stand 10 units either side of the piece centre, a gap of 20. With a width
            // of 90 their centres would be at -55 and 55.
            const float half = bricks[0]->Rect().Width() / 2;
            EXPECT_EQ(bricks[0]->Rect().AnchoredPosition(), (Float2{-10 - half, 0}));
            EXPECT_EQ(bricks[1]->Rect().AnchoredPosition(), (Float2{10 + half, 0}));
        } else {
            EXPECT_EQ(bricks[0]->Rect().AnchoredPosition(), (Float2{0, 0}));
        }
        EXPECT_EQ(indicator->ActiveSelf(), numbers.size() == 2);
    }
    // Both sizes have to turn up among the 40 seeds, otherwise one branch above would have gone
    // untested.
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2}));
}

TEST_F(Deal, APairThatFitsNowhereComesAsOneBrickAndASavedPairKeepsItsFirst) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        BoardSetup s;
        s.board = kIsolatedHoles;
        s.piece = {};
        s.seed = seed;
        Start(s);
        EXPECT_EQ(PieceNumbers().size(), 1u) << "seed " << seed;
    }
    // A restored pair gets the same treatment as a dealt one: 3 and 6 cannot lie side by side in
    // isolated holes, so the 3 stays and the 6 is dropped.
    BoardSetup saved;
    saved.board = kIsolatedHoles;
    saved.piece = {3, 6};
    Start(saved);
    EXPECT_EQ(PieceNumbers(), (std::vector<int>{3}));
    EXPECT_EQ(Numbers(), kIsolatedHoles);
}

TEST_F(Deal, TheGameIsLostExactlyWhenASingleBrickFindsNoFreeCell) {
    struct Case {
        const char* name;
        Rows board;
        bool over;
    };
    // In the first board the drop at {0, 0} takes the last hole; in the second {4, 4} stays open
    // for a single brick.
    const Case cases[] = {
        {"the drop fills the board", {"12345", "34512", "51234", "23451", ".5123"}, true},
        {"one free cell is left", {"1234.", "34512", "51234", "23451", ".5123"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            BoardSetup s;
            s.board = c.board;
            // A 6 lands beside a 5 and a 2, so no merge frees cells and the count of holes decides
            // alone.
            s.piece = {6};
            s.seed = seed;
            Start(s);
            int gameOvers = 0;
            Board().GameOver.Subscribe([&] { ++gameOvers; });
            DropPieceAt({0, 0});
            Advance(0.5f);
            EXPECT_EQ(PieceNumbers().size(), 1u);
            EXPECT_EQ(gameOvers, c.over ? 1 : 0);
            EXPECT_EQ(Saved()->IsGameOver(), c.over);
            // The save has to hold the newly dealt piece, even when the game is over.
            EXPECT_EQ(Saved()->GetNextBricks(), PieceNumbers());
        }
    }
}

}  // namespace
}  // namespace sevenfold::testing
