/*
 * Tests which drops AutoplayPolicy lists and which one it chooses, on small boards written as flat
 * lists. Candidates is checked by exact counts, and Choose by the cells it lands on under fixed
 * RND seeds. Landed turns a drop into its set of cells, so drops covering the same cells compare
 * equal whatever their order.
 */
#include "app/cli/AutoplayPolicy.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/RND.hpp"

namespace sevenfold {
namespace {

using Drop = AutoplayPolicy::Drop;

// A 3 × 2 board in the saved order (x × 2 + y): "1 . ." on the bottom row, ". . ." on top.
const std::vector<int> kCorner = {1, 0, 0, 0, 0, 0};

// For a pair, the second cell is the first plus the offset for the drop's turns. A result of one
// cell would mean that both bricks landed on the same place.
std::set<std::pair<int, int>> Landed(const Drop& drop, int pieceSize) {
    std::set<std::pair<int, int>> cells{{drop.cell.x, drop.cell.y}};
    if (pieceSize == 2) {
        const Int2 second = drop.cell + DropForecast::PairOffset(drop.turns);
        cells.insert({second.x, second.y});
    }
    return cells;
}

TEST(AutoplayPolicy, ListsEveryFittingDropAndNoOther) {
    AutoplayPolicy policy(AutoplayPolicy::Kind::Random, {3, 2}, 3);
    EXPECT_EQ(policy.Candidates(kCorner, std::vector{4}).size(), 5u);

    // Pairs: the 7 adjacent pairs of free cells that avoid (0, 0), each in both orders.
    const std::vector<Drop> pairs = policy.Candidates(kCorner, std::vector{4, 5});
    // A 3 × 2 grid has 7 adjacent pairs, and 2 of them touch the taken corner. The other 5, each
    // in two orders, make 10 drops.
    EXPECT_EQ(pairs.size(), 10u);
    std::set<std::set<std::pair<int, int>>> placements;
    for (const Drop& drop : pairs) {
        const auto cells = Landed(drop, 2);
        EXPECT_EQ(cells.size(), 2u);
        for (const auto& [x, y] : cells) {
            EXPECT_TRUE(x >= 0 && x < 3 && y >= 0 && y < 2 && !(x == 0 && y == 0));
        }
        placements.insert(cells);
    }
    EXPECT_EQ(placements.size(), 5u);

    // Only index 4 is free, which is (2, 0) as 2 × 2 + 0. A pair cannot fit, while a single brick
    // has exactly one drop.
    const std::vector<int> full = {1, 2, 3, 4, 0, 6};
    EXPECT_EQ(policy.Candidates(full, std::vector{4, 5}).size(), 0u);
    EXPECT_FALSE(policy.Choose(full, std::vector{4, 5}));
    EXPECT_EQ(policy.Choose(full, std::vector{4}), (Drop{{2, 0}, 0}));
}

TEST(AutoplayPolicy, GreedyTakesTheMostMergingDropAndSpreadsItsTies) {
    // Bottom row "1 1 . . .", top row empty: a 1 joins both only at (2, 0), (0, 1) or (1, 1).
    const std::vector<int> board = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    AutoplayPolicy greedy(AutoplayPolicy::Kind::Greedy, {5, 2}, 3);
    std::set<std::pair<int, int>> chosen;
    // Equality with the expected set proves two things: no seed picks a weaker drop, and the 40
    // seeds together reach all three ties.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RND::Seed(seed);
        const auto drop = greedy.Choose(board, std::vector{1});
        ASSERT_TRUE(drop);
        chosen.insert({drop->cell.x, drop->cell.y});
    }
    EXPECT_EQ(chosen, (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 0}}));
}

TEST(AutoplayPolicy, TheSameSeedChoosesTheSame) {
    for (const auto kind : {AutoplayPolicy::Kind::Random, AutoplayPolicy::Kind::Greedy}) {
        AutoplayPolicy policy(kind, {3, 2}, 3);
        std::vector<Drop> first, second;
        for (std::vector<Drop>* run : {&first, &second}) {
            // Reseeding before each run gives both the same random sequence.
            RND::Seed(99);
            for (int i = 0; i < 20; ++i) {
                // The board is never changed and always has room for a pair, so the result can be
                // dereferenced.
                run->push_back(*policy.Choose(kCorner, std::vector{2, 3}));
            }
        }
        EXPECT_EQ(first, second);
        // Nothing merges here, so every drop ties and the choices spread over the board.
        std::set<std::set<std::pair<int, int>>> placements;
        for (const Drop& drop : first) {
            placements.insert(Landed(drop, 2));
        }
        // Requires at least 4 of the 5 possible placements within 20 choices.
        EXPECT_GT(placements.size(), 3u);
    }
}

}  // namespace
}  // namespace sevenfold
