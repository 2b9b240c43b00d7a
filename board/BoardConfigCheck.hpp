#pragma once

#include <string_view>

#include "platform/ContentCheck.hpp"
#include "platform/Int2.hpp"

namespace sevenfold {

// Board sizes the checks allow: far more than fits the screen, small enough that no count of
// cells, bricks or lines can overflow.
inline constexpr int kMaxBoardSide = 64;

// Checks a game preset's "gameTemplate" (BoardConfig's content form) under `prefix`. Rules and
// sizes (columns, rows, bricksToMerge, nextBrickMaxCount, coinProbability) are expected keys;
// the layout values are optional. A merge threshold above the board's number of cells could
// never be reached, so it is an error. Returns the board's size as the record will play it
// (the default for a side that is missing or wrong).
Int2 CheckBoardConfig(const json::Json& object, std::string_view prefix, ContentCheck& check);

// Checks a game preset's "lastChance" under `prefix` for a board of `board` columns and rows:
// the kind 0 to 4, MaxNumber 1 to 7, LinesCount 0 to the board's rows (horizontal lines) or
// columns (vertical lines).
void CheckLastChance(const json::Json& object, std::string_view prefix, Int2 board,
                     ContentCheck& check);

}  // namespace sevenfold
