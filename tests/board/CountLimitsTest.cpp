/*
 * Checks that counts stop at the limits of int instead of overflowing, first in SaturatingAdd
 * alone and then through a real merge. The merge test sets score, best score and coins near the
 * limit, plays one drop and compares the live values with the saved ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/BoardFixture.hpp"
#include "platform/Saturating.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold::testing {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

TEST(SaturatingAdd, StopsAtTheLimitsInsteadOfWrappingRound) {
    struct Case {
        int count;
        int amount;
        int sum;
    };
    // Covers reaching a limit exactly, passing it, moving away from it with a negative amount, and
    // holding at the lower end.
    const Case cases[] = {
        {2, 3, 5},
        {kMax - 1, 1, kMax},
        {kMax - 1, 2, kMax},
        {kMax, kMax, kMax},
        {kMax, -1, kMax - 1},
        {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " + " + std::to_string(c.amount));
        EXPECT_EQ(SaturatingAdd(c.count, c.amount), c.sum);
    }
}

using CountLimits = BoardFixture;

// A merge of three 1s scores 2 and, with coinProbability 1, gives a coin: at the limits the
// counts hold at the largest int, on the board, in the counters' record and in the store.
TEST_F(CountLimits, ScoreBestScoreAndCoinsHoldAtTheLargestInt) {
    struct Case {
        const char* name;
        int score;
        int topScore;
        int coins;
        int expectedScore;
        int expectedTop;
        int expectedCoins;
    };
    // Far below the limit the merge gives 10 + 2 = 12 points and 5 + 1 = 6 coins, and the best
    // score of 40 stands. From kMax - 1 the two points would overflow, so the score stops at kMax.
    const Case cases[] = {
        {"far below", 10, 40, 5, 12, 40, 6},
        {"one below", kMax - 1, kMax - 1, kMax - 1, kMax, kMax, kMax},
        {"at the limit", kMax, kMax, kMax, kMax, kMax, kMax},
        {"a best score at the limit", 3, kMax, 0, 5, kMax, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store keeps the saved board and coins of one case out of the next.
        store = MemoryStore();
        store.SetString(StoreKeys::UserProgress, R"({"coins":)" + std::to_string(c.coins) + "}");
        BoardSetup s;
        s.board = {".....", ".....", ".....", ".....", "11..."};
        s.piece = {1};
        s.score = c.score;
        s.topScore = c.topScore;
        s.config.coinProbability = 1;
        Start(s);
        DropPieceAt({2, 0});
        Advance(2);

        EXPECT_EQ(Score(), c.expectedScore);
        EXPECT_EQ(Board().State()->TopScore(), c.expectedTop);
        EXPECT_EQ(UserProgress::Current().Coins(), c.expectedCoins);
        ASSERT_TRUE(Saved());
        EXPECT_EQ(Saved()->Score(), c.expectedScore);
        EXPECT_EQ(Saved()->TopScore(), c.expectedTop);
        // Dropping the instances makes the coins come back from the store, so the last check
        // covers the saved value and not the one in memory.
        ResetInstances();
        EXPECT_EQ(UserProgress::Current().Coins(), c.expectedCoins);
    }
}

}  // namespace
}  // namespace sevenfold::testing
