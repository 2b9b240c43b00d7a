#pragma once

#include <string_view>

#include "platform/Int2.hpp"
#include "platform/Json.hpp"

namespace sevenfold {

// The tuning of one game's board (content, part of the game preset): the rules' numbers and
// the layout values the board templates build from. Lengths are UI units, times seconds of
// game time.
struct BoardConfig {
    // Columns (x) and rows (y); both at least 1.
    Int2 bricksCount{5, 5};
    // Smallest connected group of equal numbers that merges; at least 2.
    int bricksToMerge = 3;
    // Most bricks in a dealt piece: 1 or 2.
    int nextBrickMaxCount = 2;
    // Chance, 0 to 1, that one merge step awards a coin.
    float coinProbability = 0.05f;

    // Side of one square cell; the board is bricksCount × cellSize.
    float cellSize = 180;
    // Gap between neighbouring bricks: a brick view is cellSize − cellSpacing wide.
    float cellSpacing = 12;
    // One cell of a merge slide.
    float moveDuration = 0.06f;
    // How far above the pointer the dragged piece is held.
    float verticalOffset = 220;
    // The resting piece's scale; it grows to 1 while dragged.
    float pieceRestScale = 0.75f;

    float BrickViewSize() const { return cellSize - cellSpacing; }

    friend bool operator==(const BoardConfig&, const BoardConfig&) = default;

    // Content form (a game preset's "gameTemplate"): an object with the field names as keys,
    // bricksCount as "columns" and "rows".
    // Missing keys keep the defaults above; a value of the wrong type, or out of its range
    // (sizes below 1, bricksToMerge below 2, nextBrickMaxCount other than 1 or 2, a
    // probability outside 0..1, lengths and times below 0), keeps the default with a warning naming
    // `what` and the key.
    json::Json ToJson() const;
    static BoardConfig FromJson(const json::Json& object, std::string_view what);
};

}  // namespace sevenfold
