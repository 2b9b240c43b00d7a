/*
 * Lists the drops that fit the board and picks one of them, at random or by the number of merges
 * forecast. Choose builds the list through Candidates; the greedy kind then scores each drop with
 * DropForecast and keeps the best ones for a random tie-break. The lists are members refilled on
 * each call, so calls on one object must not overlap.
 */
#include "app/cli/AutoplayPolicy.hpp"

#include <array>
#include <cassert>

#include "platform/RND.hpp"

namespace sevenfold {

std::optional<AutoplayPolicy::Kind> AutoplayPolicy::KindNamed(std::string_view name) {
    if (name == "random") {
        return Kind::Random;
    }
    if (name == "greedy") {
        return Kind::Greedy;
    }
    return std::nullopt;
}

std::string_view AutoplayPolicy::NameOf(Kind kind) {
    return kind == Kind::Random ? "random" : "greedy";
}

AutoplayPolicy::AutoplayPolicy(Kind kind, Int2 boardSize, int bricksToMerge)
    : kind_(kind), forecast_(boardSize, bricksToMerge) {}

// The returned list is the member itself and holds only until the next call of Candidates or
// Choose.
const std::vector<AutoplayPolicy::Drop>& AutoplayPolicy::Candidates(std::span<const int> board,
                                                                    std::span<const int> piece) {
    assert(piece.size() == 1 || piece.size() == 2);
    candidates_.clear();
    const Int2 size = forecast_.Size();
    const auto isFree = [&](Int2 cell) {
        return forecast_.IsOnBoard(cell) &&
               board[static_cast<std::size_t>(forecast_.Index(cell))] == 0;
    };
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            const Int2 cell{x, y};
            if (!isFree(cell)) {
                continue;
            }
            if (piece.size() == 1) {
                candidates_.push_back({cell, 0});
                continue;
            }
            // The same two cells come up once from each end, since either brick may take either
            // cell.
            for (int turns = 0; turns < 4; ++turns) {
                if (isFree(cell + DropForecast::PairOffset(turns))) {
                    candidates_.push_back({cell, turns});
                }
            }
        }
    }
    return candidates_;
}

std::optional<AutoplayPolicy::Drop> AutoplayPolicy::Choose(std::span<const int> board,
                                                           std::span<const int> piece) {
    const std::vector<Drop>& candidates = Candidates(board, piece);
    if (candidates.empty()) {
        return std::nullopt;
    }
    // Needs a list that is not empty, and relies on GetInt leaving out its upper bound.
    const auto pick = [](const std::vector<Drop>& drops) {
        return drops[static_cast<std::size_t>(RND::GetInt(0, static_cast<int>(drops.size())))];
    };
    if (kind_ == Kind::Random) {
        return pick(candidates);
    }
    best_.clear();
    // Below any real count, so the first drop gets in even when it merges nothing. Merges of 0, 1,
    // 1 leave the second and third drop in best_.
    int bestMerges = -1;
    std::array<DropForecast::Brick, 2> bricks;
    // MayMerge reads the notes made here, so this must see the same board first.
    forecast_.Prepare(board);
    for (const Drop& drop : candidates) {
        bricks[0] = {drop.cell, piece[0]};
        if (piece.size() == 2) {
            bricks[1] = {drop.cell + DropForecast::PairOffset(drop.turns), piece[1]};
        }
        const std::span<const DropForecast::Brick> placed(bricks.data(), piece.size());
        const int merges =
            forecast_.MayMerge(placed) ? forecast_.Forecast(board, placed).merges : 0;
        if (merges > bestMerges) {
            bestMerges = merges;
            best_.clear();
        }
        if (merges == bestMerges) {
            best_.push_back(drop);
        }
    }
    return pick(best_);
}

}  // namespace sevenfold
