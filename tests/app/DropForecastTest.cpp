#include "app/cli/DropForecast.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/cli/AutoplayPolicy.hpp"
#include "app/cli/BoardNumbers.hpp"
#include "common/GameScreenFixture.hpp"
#include "platform/RND.hpp"

namespace sevenfold {
namespace {

// A board drawn as rows of digits, top row first ("." empty), in the saved field order.
std::vector<int> Board(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    std::vector<int> cells(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c =
                rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
            cells[static_cast<std::size_t>(x * height + y)] = c == '.' ? 0 : c - '0';
        }
    }
    return cells;
}

TEST(DropForecast, FollowsTheMergeRulesOnTheNumbers) {
    using Brick = DropForecast::Brick;
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Brick> bricks;
        DropForecast::Outcome expected;
        int bricksToMerge = 3;
    };
    const Case cases[] = {
        {"a lone brick merges nothing", {"....", "....", "1..."}, {{{3, 0}, 1}}, {0, 0, 0}},
        {"two equal bricks are not enough", {"....", "....", "1..."}, {{{1, 0}, 1}}, {0, 0, 0}},
        {"unless two are enough", {"....", "....", "1..."}, {{{1, 0}, 1}}, {1, 2, 2}, 2},
        {"a 1 beside two 1s gives a 2", {"....", "....", "11.."}, {{{2, 0}, 1}}, {1, 2, 2}},
        {"an L of 1s gives a 2", {"....", "1...", "1..."}, {{{1, 1}, 1}}, {1, 2, 2}},
        {"four 3s give one 4", {"....", "3...", "33.."}, {{{2, 0}, 3}}, {1, 4, 4}},
        {"the result ignores 3s it does not touch",
         {"33..", "....", "22.."},
         {{{2, 0}, 2}},
         {1, 3, 3}},
        {"the result merges again in the landing cell",
         {"..3.", "..3.", "22.."},
         {{{2, 0}, 2}},
         {2, 7, 4}},
        {"three 7s explode", {"....", "....", "77.."}, {{{2, 0}, 7}}, {1, 8, 8}},
        {"a pair whose bricks both merge",
         {"....", "55..", "22.."},
         {{{2, 0}, 2}, {{2, 1}, 5}},
         {2, 9, 6}},
        {"the first cascade takes the second brick along",
         {"....", "22..", "11.."},
         {{{2, 0}, 1}, {{2, 1}, 2}},
         {2, 5, 3}},
        {"the smaller number goes first whatever the piece order",
         {"....", "22..", "11.."},
         {{{2, 1}, 2}, {{2, 0}, 1}},
         {2, 5, 3}},
        {"a cascade to 8 explodes with the other placed brick in it",
         {"....", "66..", "77.."},
         {{{2, 0}, 7}, {{2, 1}, 6}},
         {2, 15, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> board = Board(c.rows);
        DropForecast forecast({static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size())},
                              c.bricksToMerge);
        EXPECT_EQ(forecast.Forecast(board, c.bricks), c.expected);
    }
}

// The prepared screen may only skip drops that cannot merge: on crowded random boards, with
// every number next to every other, each drop the forecast merges must pass it, and it must
// turn down most drops that merge nothing (or it would save nothing).
TEST(DropForecast, ThePreparedScreenSkipsOnlyDropsThatCannotMerge) {
    using Brick = DropForecast::Brick;
    std::mt19937 random(7);
    int merging = 0, skipped = 0, idle = 0;
    for (const Int2 size : {Int2{5, 5}, Int2{4, 7}, Int2{7, 3}}) {
        for (const int bricksToMerge : {2, 3}) {
            DropForecast forecast(size, bricksToMerge);
            for (int round = 0; round < 200; ++round) {
                std::vector<int> board(static_cast<std::size_t>(size.x * size.y));
                for (int& cell : board) {
                    cell = random() % 3 == 0 ? 0 : static_cast<int>(random() % 7) + 1;
                }
                forecast.Prepare(board);
                for (int x = 0; x < size.x; ++x) {
                    for (int y = 0; y < size.y; ++y) {
                        const Int2 first{x, y};
                        const Int2 second = first + DropForecast::PairOffset(round % 4);
                        const auto free = [&](Int2 c) {
                            return forecast.IsOnBoard(c) &&
                                   board[static_cast<std::size_t>(forecast.Index(c))] == 0;
                        };
                        if (!free(first)) {
                            continue;
                        }
                        std::vector<Brick> bricks = {{first, static_cast<int>(random() % 7) + 1}};
                        if (round % 2 == 0 && free(second)) {
                            bricks.push_back({second, static_cast<int>(random() % 7) + 1});
                        }
                        const bool may = forecast.MayMerge(bricks);
                        const int merges = forecast.Forecast(board, bricks).merges;
                        ASSERT_TRUE(may || merges == 0) << "a merging drop was skipped";
                        merging += merges > 0 ? 1 : 0;
                        idle += merges == 0 ? 1 : 0;
                        skipped += may ? 0 : 1;
                    }
                }
            }
        }
    }
    EXPECT_GT(merging, 100);
    EXPECT_GT(skipped * 2, idle) << skipped << " skipped of " << idle << " idle drops";
}

class DropForecastOnTheGame : public testing::GameScreenFixture {};

// The bot chooses by the forecast, so it must agree with the real game: every single brick's
// drop scores exactly what was forecast, and a pair only differs when its two cascades meet.
TEST_F(DropForecastOnTheGame, ForetellsWhatTheGameScores) {
    RND::Seed(5);
    runner.SetFrameSeconds(0.25f);
    player.SetDragFrames(1);
    LoadShipped();
    AutoplayPolicy policy(AutoplayPolicy::Kind::Greedy, {5, 5}, 3);
    DropForecast forecast({5, 5}, 3);
    int singles = 0, pairs = 0, singleMisses = 0, pairMisses = 0, merging = 0;
    for (int move = 0; move < 600; ++move) {
        GameController_Merged& game = *Selector().CurrentGame();
        if (game.State()->IsGameOver()) {
            runner.GetEngine().ReloadScreen();
            runner.Frame();
            continue;
        }
        const std::vector<int> cells = BoardNumbers(game);
        const std::vector<int> piece = PieceNumbers(*Selector().CurrentPiece());
        const auto drop = policy.Choose(cells, piece);
        ASSERT_TRUE(drop);
        std::vector<DropForecast::Brick> bricks = {{drop->cell, piece[0]}};
        if (piece.size() == 2) {
            bricks.push_back({drop->cell + DropForecast::PairOffset(drop->turns), piece[1]});
        }
        const int expected = forecast.Forecast(cells, bricks).score;
        const int before = game.State()->Score();
        ASSERT_EQ(Drop(drop->cell, drop->turns), std::nullopt);
        const bool agrees = Selector().CurrentGame()->State()->Score() - before == expected;
        (piece.size() == 1 ? singles : pairs) += 1;
        (piece.size() == 1 ? singleMisses : pairMisses) += agrees ? 0 : 1;
        merging += expected > 0 ? 1 : 0;
    }
    EXPECT_GT(merging, 100);
    EXPECT_GT(singles, 100);
    EXPECT_EQ(singleMisses, 0);
    EXPECT_LE(pairMisses * 100, pairs) << pairMisses << " of " << pairs << " pairs";
}

}  // namespace
}  // namespace sevenfold
