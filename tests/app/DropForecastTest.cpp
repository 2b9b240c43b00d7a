#include "app/cli/DropForecast.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace sevenfold
