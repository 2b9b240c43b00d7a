/*
 * Checks the board's conversions between positions and cells: listing a cell's neighbours,
 * rounding a position to a cell, and fitting a dropped piece. Each test starts a board through the
 * fixture and measures distances from its cell centres, so the expectations are in cells and do
 * not depend on the configured cell size. Cells are (x, y) with y growing upwards from the bottom
 * row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

using BoardGeometry = BoardFixture;

// One string per row and one character per column, so the two counts swap places here.
Rows EmptyBoard(int columns, int rows) {
    return Rows(rows, std::string(columns, '.'));
}

TEST_F(BoardGeometry, NeighboursComeUpDownLeftRightThenTheDiagonalsAndStayOnTheBoard) {
    struct Case {
        Int2 size;
        Int2 cell;
        std::vector<Int2> adjacent;
        std::vector<Int2> area;
    };
    // The lists are compared in order. In the 5x7 case, cell (4, 6) is the top right corner: up
    // (4, 7) and right (5, 6) fall off, leaving down (4, 5), left (3, 6) and the diagonal (3, 5).
    const Case cases[] = {
        {{5, 5}, {0, 0}, {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}, {1, 1}}},
        {{5, 5},
         {2, 2},
         {{2, 3}, {2, 1}, {1, 2}, {3, 2}},
         {{2, 3}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 1}, {3, 1}}},
        {{5, 7}, {4, 6}, {{4, 5}, {3, 6}}, {{4, 5}, {3, 6}, {3, 5}}},
        {{1, 1}, {0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        BoardSetup s;
        s.board = EmptyBoard(c.size.x, c.size.y);
        Start(s);
        EXPECT_EQ(Board().GetAdjacentCoords(c.cell), c.adjacent);
        EXPECT_EQ(Board().GetAdjacentAreaCoords(c.cell), c.area);
    }
}

TEST_F(BoardGeometry, APositionMapsToTheNearestCellWithHalvesGoingToTheEvenOne) {
    Start({});
    const Float2 origin = CellCentre({0, 0});
    // The step from one centre to the next, so any gap between cells is included.
    const float cell = CellCentre({1, 0}).x - origin.x;
    struct Case {
        float cells;  // offset from cell (0, 0) in cells, on both axes
        int expected;
    };
    // Plain rounding away from zero would turn 2.5 into 3 and -0.5 into -1. The result is not
    // clamped to the board: -1.5 gives -2, and the caller has to check the range.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.49f, 1}, {1.51f, 2}, {-1.5f, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        const Float3 position{origin.x + c.cells * cell, origin.y + c.cells * cell, 0};
        EXPECT_EQ(Board().BrickPositionToCoords(position, {0.5f, 0.5f}),
                  (Int2{c.expected, c.expected}));
    }
    // The pivot is taken off before rounding: a bottom-left pivot at a cell's corner is in it.
    const Float3 corner{origin.x - cell / 2 + 2 * cell, origin.y - cell / 2, 0};
    EXPECT_EQ(Board().BrickPositionToCoords(corner, {0, 0}), (Int2{2, 0}));
}

TEST_F(BoardGeometry, ADroppedPieceFitsOnlyWhenEveryBrickLandsOnAFreeCell) {
    BoardSetup s;
    // The last string is the bottom row, so the brick lies at (3, 0).
    s.board = {".....", ".....", ".....", ".....", "...3."};
    Start(s);
    const float cell = CellCentre({1, 0}).x - CellCentre({0, 0}).x;
    struct Case {
        const char* name;
        std::vector<Float2> bricks;  // centres, in cells from cell (0, 0)
        bool fits;
        std::vector<Int2> coords;
    };
    // Some cases traced: 4.4 and 5.4 round to columns 4 and 5, and 5 is past the last column. 0.8
    // and 2.3 round to (1, 2). For bricks at (1, 3) and (2, 2) the shared origin is (1, 2), a cell
    // neither brick covers.
    const Case cases[] = {
        {"a pair side by side", {{1, 1}, {2, 1}}, true, {{1, 1}, {2, 1}}},
        {"a pair held half over the right edge", {{4.4f, 1}, {5.4f, 1}}, false, {}},
        {"a pair below the board", {{1, -1}, {2, -1}}, false, {}},
        {"a second brick over a brick", {{2, 0}, {3, 0}}, false, {}},
        {"a first brick over a brick", {{3, 0}, {4, 0}}, false, {}},
        {"off the cell centres, nearest cells",
         {{0.8f, 2.3f}, {1.8f, 2.3f}},
         true,
         {{1, 2}, {2, 2}}},
        // The origin takes the smaller x and the smaller y from different bricks.
        {"bricks at different heights and columns", {{1, 3}, {2, 2}}, true, {{1, 3}, {2, 2}}},
        {"a single brick", {{4, 4}}, true, {{4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WeakRef<Brick>> bricks;
        for (const Float2 at : c.bricks) {
            bricks.emplace_back(&LooseBrick(CellCentre({0, 0}) + at * cell));
        }
        std::vector<Int2> coords;
        EXPECT_EQ(Board().TryGetCoords(bricks, coords), c.fits);
        // The coordinates are compared only after a fit, in the order of the bricks; what a
        // refused piece leaves in the list is not checked.
        if (c.fits) {
            EXPECT_EQ(coords, c.coords);
        }
        // The list holds only weak references, so the bricks are destroyed by hand before the next
        // case makes its own.
        for (const auto& brick : bricks) {
            brick->GetElement().Destroy();
        }
    }
}

}  // namespace
}  // namespace sevenfold::testing
