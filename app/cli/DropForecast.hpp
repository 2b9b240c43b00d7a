#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Int2.hpp"

namespace sevenfold {

// What a drop would do under the merge rules, worked out on the board's numbers alone: how
// the autoplay bot judges candidate drops without playing them.
//
// The board is given in the saved-record order (entry x × rows + y, 0 for an empty cell).
// The placed bricks are resolved one after the other, smallest number first, each cascade to
// its end: a connected group of at least bricksToMerge equal numbers collapses into the
// landing cell as the next number, which may merge again; a result above 7 clears its 3 × 3
// block. The game itself runs a cascade on while it goes on to the next placed brick, so for
// the rare pair whose two cascades meet the game can end differently; the forecast is an
// estimate for choosing, not a replay.
//
// Keeps scratch buffers between calls, so one object serves a whole run. Not thread-safe.
class DropForecast {
public:
    struct Brick {
        Int2 cell;
        int number = 0;
    };

    struct Outcome {
        // Merge steps of the drop, cascades included.
        int merges = 0;
        // What the merges add to the score: the sum of their results.
        int score = 0;
        // The largest result of a merge (8 when one exploded), 0 when nothing merged.
        int highest = 0;

        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    static constexpr int kMaxNumber = 7;

    // size: columns and rows, at least 1 each; bricksToMerge at least 2.
    DropForecast(Int2 size, int bricksToMerge);

    // Every brick's cell must be on the board and empty in `board`, and no two the same.
    Outcome Forecast(std::span<const int> board, std::span<const Brick> bricks);
    // The same, and `board` becomes the board the forecast ends with: the rules played on
    // numbers alone (the benchmark of a move without the engine).
    Outcome Apply(std::span<int> board, std::span<const Brick> bricks);

    // For many forecasts on one board (a bot weighing its candidate drops): Prepare notes
    // which numbers lie beside each cell, and MayMerge then tells cheaply whether a drop on
    // that board can merge at all; when it says no, Forecast finds no merge either.
    void Prepare(std::span<const int> board);
    bool MayMerge(std::span<const Brick> bricks) const;

    // The cell of a pair's second brick relative to its first after `turns` quarter turns
    // clockwise (0 to 3): right, below, left, above.
    static Int2 PairOffset(int turns);

    Int2 Size() const { return size_; }
    bool IsOnBoard(Int2 cell) const {
        return cell.x >= 0 && cell.x < size_.x && cell.y >= 0 && cell.y < size_.y;
    }
    int Index(Int2 cell) const { return cell.x * size_.y + cell.y; }

private:
    // Whether some orthogonal neighbour of the cell holds the number.
    bool TouchesEqual(std::span<const int> cells, Int2 cell, int number) const;
    // Whether some brick has its number beside it, on the board (as touchesBoard tells) or
    // among the bricks: the first thing every merge needs.
    template <typename TouchesBoard>
    static bool AnyTouches(std::span<const Brick> bricks, TouchesBoard touchesBoard);
    // Fills area_ with the connected group of the cell's number; returns its size.
    std::size_t Group(Int2 start);
    void Cascade(std::size_t brick, Outcome& outcome);

    Int2 size_;
    int bricksToMerge_;
    std::vector<int> cells_;
    // Which placed brick (1-based) stands in a cell, 0 for none: a brick merged into another's
    // cell no longer stands anywhere and is skipped.
    std::vector<int> owner_;
    std::vector<Int2> placed_;
    // The placed bricks in the order they resolve.
    std::vector<std::size_t> order_;
    std::vector<Int2> area_;
    std::vector<std::uint32_t> seen_;
    // Per cell of the prepared board, bit n set when a neighbour holds n (numbers below 32).
    std::vector<std::uint32_t> besides_;
    std::uint32_t stamp_ = 0;
};

}  // namespace sevenfold
