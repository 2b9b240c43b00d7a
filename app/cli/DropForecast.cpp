/*
 * Plays a drop's merges through on a copy of the board. Prepare notes which numbers lie beside
 * each cell, and MayMerge reads those notes to dismiss a drop cheaply. Forecast fills cells_,
 * places the bricks and runs Cascade for each, which merges the groups that Group finds until too
 * few are left. Apply takes the same path and writes the result back. The scratch buffers are kept
 * between calls, so calls on one object must not overlap.
 */
#include "app/cli/DropForecast.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace sevenfold {
namespace {

constexpr std::array<Int2, 4> kOrthogonal = {Int2{0, 1}, Int2{0, -1}, Int2{-1, 0}, Int2{1, 0}};

}  // namespace

DropForecast::DropForecast(Int2 size, int bricksToMerge)
    : size_(size), bricksToMerge_(bricksToMerge) {
    // With bricksToMerge at 1 a lone brick would merge with itself, so at least 2 are required.
    assert(size.x >= 1 && size.y >= 1 && bricksToMerge >= 2);
    const auto cellCount = static_cast<std::size_t>(size.x * size.y);
    cells_.resize(cellCount);
    owner_.resize(cellCount);
    seen_.resize(cellCount);
    area_.reserve(cellCount);
}

DropForecast::Outcome DropForecast::Apply(std::span<int> board, std::span<const Brick> bricks) {
    const Outcome outcome = Forecast(board, bricks);
    // With no merge, Forecast may have returned before filling cells_, which then still holds an
    // older board; the bricks are written straight into the caller's board instead.
    if (outcome.merges == 0) {
        for (const Brick& brick : bricks) {
            board[static_cast<std::size_t>(Index(brick.cell))] = brick.number;
        }
    } else {
        std::copy(cells_.begin(), cells_.end(), board.begin());
    }
    return outcome;
}

Int2 DropForecast::PairOffset(int turns) {
    // Clockwise from the right: one turn puts the second brick below the first, at (0, -1).
    static constexpr std::array<Int2, 4> kOffsets = {Int2{1, 0}, Int2{0, -1}, Int2{-1, 0},
                                                     Int2{0, 1}};
    assert(turns >= 0 && turns < 4);
    return kOffsets[static_cast<std::size_t>(turns) % 4];
}

bool DropForecast::TouchesEqual(std::span<const int> cells, Int2 cell, int number) const {
    for (const Int2 step : kOrthogonal) {
        const Int2 next = cell + step;
        if (IsOnBoard(next) && cells[static_cast<std::size_t>(Index(next))] == number) {
            return true;
        }
    }
    return false;
}

template <typename TouchesBoard>
bool DropForecast::AnyTouches(std::span<const Brick> bricks, TouchesBoard touchesBoard) {
    for (const Brick& brick : bricks) {
        if (touchesBoard(brick)) {
            return true;
        }
        for (const Brick& other : bricks) {
            const Int2 d = other.cell - brick.cell;
            if (other.number == brick.number && std::abs(d.x) + std::abs(d.y) == 1) {
                return true;
            }
        }
    }
    return false;
}

void DropForecast::Prepare(std::span<const int> board) {
    assert(board.size() == cells_.size());
    besides_.assign(board.size(), 0);
    // Each number marks its four neighbours, found by index steps (a column is rows long). The
    // sizes are locals: the marks' stores could alias the members for all the compiler knows.
    const int columns = size_.x;
    const int rows = size_.y;
    std::uint32_t* marks = besides_.data();
    std::size_t at = 0;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y, ++at) {
            const int number = board[at];
            if (number < 0 || number >= 32) {
                continue;
            }
            // On a board 7 rows high, a 3 at x 1, y 1 has index 8 and sets bit 3 in entries 9, 7,
            // 1 and 15. Without the tests on y, a top cell would mark the bottom of the next
            // column.
            const std::uint32_t bit = 1u << number;
            if (y + 1 < rows) {
                marks[at + 1] |= bit;
            }
            if (y > 0) {
                marks[at - 1] |= bit;
            }
            if (x > 0) {
                marks[at - static_cast<std::size_t>(rows)] |= bit;
            }
            if (x + 1 < columns) {
                marks[at + static_cast<std::size_t>(rows)] |= bit;
            }
        }
    }
}

// Call Prepare with the same board first. False means Forecast would find no merge; true only
// means that it may, since the group can still be too small.
bool DropForecast::MayMerge(std::span<const Brick> bricks) const {
    assert(besides_.size() == cells_.size());
    return AnyTouches(bricks, [this](const Brick& brick) {
        // A number the notes cannot hold is left to the forecast.
        return brick.number < 0 || brick.number >= 32 ||
               (besides_[static_cast<std::size_t>(Index(brick.cell))] >> brick.number & 1u) != 0;
    });
}

DropForecast::Outcome DropForecast::Forecast(std::span<const int> board,
                                             std::span<const Brick> bricks) {
    assert(board.size() == cells_.size());
    Outcome outcome;
    // A brick with no equal neighbour, the other placed bricks counted, cannot start a merge;
    // most candidate drops end here without copying the board.
    if (!AnyTouches(bricks, [&](const Brick& brick) {
            return TouchesEqual(board, brick.cell, brick.number);
        })) {
        return outcome;
    }

    std::copy(board.begin(), board.end(), cells_.begin());
    // owner_ holds the brick's index plus 1, and 0 for cells no placed brick holds.
    std::fill(owner_.begin(), owner_.end(), 0);
    // Smallest number first, equal numbers in piece order: an insertion sort into a kept
    // buffer, since a piece holds a brick or two.
    order_.clear();
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        auto at = order_.end();
        // Strictly greater keeps equal numbers in piece order; numbers 5, 3 give the order 1, 0.
        while (at != order_.begin() && bricks[*(at - 1)].number > bricks[i].number) {
            --at;
        }
        order_.insert(at, i);
    }
    placed_.clear();
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const auto at = static_cast<std::size_t>(Index(bricks[i].cell));
        assert(IsOnBoard(bricks[i].cell) && cells_[at] == 0);
        cells_[at] = bricks[i].number;
        owner_[at] = static_cast<int>(i) + 1;
        placed_.push_back(bricks[i].cell);
    }
    for (const std::size_t i : order_) {
        Cascade(i, outcome);
    }
    return outcome;
}

std::size_t DropForecast::Group(Int2 start) {
    // A new stamp makes the old marks void without clearing seen_. When the counter wraps to 0,
    // old marks could match again, so they are cleared.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    const int number = cells_[static_cast<std::size_t>(Index(start))];
    area_.clear();
    area_.push_back(start);
    seen_[static_cast<std::size_t>(Index(start))] = stamp_;
    // area_ is also the queue: cells added here are visited later in the same loop. The start
    // stays at index 0, which Cascade relies on.
    for (std::size_t next = 0; next < area_.size(); ++next) {
        for (const Int2 step : kOrthogonal) {
            const Int2 cell = area_[next] + step;
            if (!IsOnBoard(cell)) {
                continue;
            }
            const auto at = static_cast<std::size_t>(Index(cell));
            if (seen_[at] != stamp_ && cells_[at] == number) {
                seen_[at] = stamp_;
                area_.push_back(cell);
            }
        }
    }
    return area_.size();
}

void DropForecast::Cascade(std::size_t brick, Outcome& outcome) {
    const Int2 cell = placed_[brick];
    const auto at = static_cast<std::size_t>(Index(cell));
    // An earlier brick's merge or blast has taken this one away.
    if (owner_[at] != static_cast<int>(brick) + 1) {
        return;
    }
    // With bricksToMerge 3, three 3s become a 4 in the brick's cell; if two more 4s touch it, the
    // next pass makes a 5, for 2 merges and 4 + 5 = 9 points.
    while (Group(cell) >= static_cast<std::size_t>(bricksToMerge_)) {
        for (std::size_t i = 1; i < area_.size(); ++i) {
            const auto other = static_cast<std::size_t>(Index(area_[i]));
            cells_[other] = 0;
            owner_[other] = 0;
        }
        const int result = cells_[at] + 1;
        ++outcome.merges;
        outcome.score += result;
        outcome.highest = std::max(outcome.highest, result);
        if (result <= kMaxNumber) {
            cells_[at] = result;
            continue;
        }
        // Past kMaxNumber the result still scores, but the 3 by 3 cells around the brick are
        // emptied, its own included. The loop must end here, as Group would now count empty cells
        // as a group.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const Int2 blast = cell + Int2{dx, dy};
                if (IsOnBoard(blast)) {
                    cells_[static_cast<std::size_t>(Index(blast))] = 0;
                    owner_[static_cast<std::size_t>(Index(blast))] = 0;
                }
            }
        }
        return;
    }
}

}  // namespace sevenfold
