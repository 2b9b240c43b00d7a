/*
 * Runs WaveAlgorithm's two searches on small grids drawn as text: GetArea collects the connected
 * group around a cell, GetPath finds a shortest route between two cells. Both receive the grid, a
 * function that lists neighbours and a predicate that says which cells belong. The results are
 * compared as exact sequences, so the order in which the neighbour function lists cells is part of
 * what is expected.
 */
#include "board/WaveAlgorithm.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sevenfold {

// Found by argument lookup, so failures print cells as (x, y).
[[maybe_unused]] static void PrintTo(Int2 cell, std::ostream* out) {
    *out << "(" << cell.x << ", " << cell.y << ")";
}

namespace {

using Cell = std::optional<int>;
using Grid = std::vector<std::vector<Cell>>;  // [x][y]

// Rows drawn top row first, as they look on screen: a digit is a brick, '.' an empty cell.
Grid MakeGrid(const std::vector<std::string>& rowsTopFirst) {
    // Needs at least one row, and rows of equal length, since the width is taken from the first.
    const int height = static_cast<int>(rowsTopFirst.size());
    const int width = static_cast<int>(rowsTopFirst.front().size());
    Grid grid(width, std::vector<Cell>(height));
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const char c = rowsTopFirst[row][x];
            if (c != '.') {
                // Flips the rows so that y grows upwards: in {"112", "211"} the first string
                // becomes y = 1 and {0, 0} holds the 2.
                grid[x][height - 1 - row] = c - '0';
            }
        }
    }
    return grid;
}

// In-bounds orthogonal neighbours in the board's order: up, down, left, right.
auto Adjacent(const Grid& grid) {
    const int width = static_cast<int>(grid.size());
    const int height = static_cast<int>(grid.front().size());
    // Captures the two sizes by value, so the returned function does not refer to the grid.
    return [width, height](Int2 c) {
        std::vector<Int2> result;
        // This order settles ties in both searches; changing it changes the expected lists.
        for (const Int2 step : {Int2{0, 1}, Int2{0, -1}, Int2{-1, 0}, Int2{1, 0}}) {
            const Int2 a = c + step;
            if (a.x >= 0 && a.x < width && a.y >= 0 && a.y < height) {
                result.push_back(a);
            }
        }
        return result;
    };
}

auto Is(int number) {
    // An empty optional never equals a number, so empty cells fail the predicate without a check
    // of their own.
    return [number](const Cell& cell) { return cell == number; };
}

// Opposite corners are joined by two routes of equal length, which makes the ring a test for ties
// and for listing a cell once though it is reached from both sides.
const std::vector<std::string> kRing = {
    "111",
    "1.1",
    "111",
};

TEST(WaveAlgorithm, GetAreaListsTheGroupInBreadthFirstOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Int2 start;
        std::vector<Int2> expected;
    };
    // In "112" over "211" the search goes from {0, 1} right to {1, 1}, down to {1, 0} and right to
    // {2, 0}; the 2s stop it elsewhere. The start is listed even when its own number fails the
    // predicate.
    const Case cases[] = {
        {"row of three from the middle", {"111"}, {1, 0}, {{1, 0}, {0, 0}, {2, 0}}},
        {"start taken without the predicate", {"121"}, {1, 0}, {{1, 0}, {0, 0}, {2, 0}}},
        {"isolated cell", {"212"}, {1, 0}, {{1, 0}}},
        {"other numbers bound the group", {"112", "211"}, {0, 1}, {{0, 1}, {1, 1}, {1, 0}, {2, 0}}},
        {"ring around an empty cell",
         kRing,
         {0, 0},
         {{0, 0}, {0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid grid = MakeGrid(c.rows);
        EXPECT_EQ(WaveAlgorithm::GetArea(grid, c.start, Adjacent(grid), Is(1)), c.expected);
    }
}

TEST(WaveAlgorithm, GetPathFindsTheShortestRouteFirstDiscovered) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Int2 start;
        Int2 end;
        // Includes both ends; empty when no route exists.
        std::vector<Int2> expected;
    };
    // In the 2 x 2 tie, {0, 1} is found before {1, 0} and so reaches {1, 1} first. Unlike the
    // start, the end must satisfy the predicate.
    const Case cases[] = {
        {"tie goes to up before right", {"11", "11"}, {0, 0}, {1, 1}, {{0, 0}, {0, 1}, {1, 1}}},
        {"tie around the ring", kRing, {0, 0}, {2, 2}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"shortest, not the first explored", kRing, {0, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {"around a U, never through other cells",
         {"121", "1.1", "111"},
         {0, 2},
         {2, 2},
         {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {"start taken without the predicate", {"211"}, {0, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {"start equal to end", {"11"}, {1, 0}, {1, 0}, {{1, 0}}},
        {"end cut off", {"121"}, {0, 0}, {2, 0}, {}},
        {"end failing the predicate", {"12"}, {0, 0}, {1, 0}, {}},
        {"end in an empty cell", {"1."}, {0, 0}, {1, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid grid = MakeGrid(c.rows);
        EXPECT_EQ(WaveAlgorithm::GetPath(grid, c.start, c.end, Adjacent(grid), Is(1)), c.expected);
    }
}

}  // namespace
}  // namespace sevenfold
