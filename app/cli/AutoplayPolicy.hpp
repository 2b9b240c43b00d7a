#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/cli/DropForecast.hpp"
#include "platform/Int2.hpp"

namespace sevenfold {

// How the autoplay bot picks its next drop, from the board's numbers and the piece alone.
//
// A drop is a cell for the piece's first brick and a number of quarter turns clockwise (0 to 3)
// made before it: a pair's second brick lands at cell + DropForecast::PairOffset(turns). A
// single brick is always dropped unturned. A drop fits when every brick lands on an empty cell
// of the board.
//
// Every random choice draws from the shared generator, so a seeded run chooses the same.
class AutoplayPolicy {
public:
    enum class Kind {
        // A fitting drop chosen uniformly.
        Random,
        // A fitting drop whose forecast merges most; ties chosen uniformly.
        Greedy,
    };

    struct Drop {
        Int2 cell;
        int turns = 0;

        friend bool operator==(const Drop&, const Drop&) = default;
    };

    // "random" or "greedy"; nothing for another name.
    static std::optional<Kind> KindNamed(std::string_view name);
    static std::string_view NameOf(Kind kind);

    AutoplayPolicy(Kind kind, Int2 boardSize, int bricksToMerge);

    // board in the saved-record order (0 empty); piece: the numbers in piece order, 1 or 2 of
    // them. Nothing when no drop fits.
    std::optional<Drop> Choose(std::span<const int> board, std::span<const int> piece);

    // Every fitting drop, cells column by column from the bottom-left, turns in order.
    const std::vector<Drop>& Candidates(std::span<const int> board, std::span<const int> piece);

private:
    Kind kind_;
    DropForecast forecast_;
    std::vector<Drop> candidates_;
    std::vector<Drop> best_;
};

}  // namespace sevenfold
