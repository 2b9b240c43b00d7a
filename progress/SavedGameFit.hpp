#pragma once

#include <string>

#include "platform/Int2.hpp"
#include "progress/GameState.hpp"

namespace sevenfold {

// Whether a saved game can be resumed on the board a game builds now.
struct SavedGameFit {
    enum class Verdict {
        Resumable,
        // The board can be restored, but the record holds no piece: the board stays and a new
        // game begins on it (a save made between a drop and the next deal).
        NoPiece,
        // Nothing of it can be used: a board of another size (or none), a number outside 0 to
        // 7 in a cell, a piece of more than nextBrickMaxCount bricks or with a number outside
        // 1 to 7. A new game begins on an empty board.
        Unusable,
    };

    Verdict verdict = Verdict::Resumable;
    // What is wrong, for the log; empty when resumable.
    std::string reason;

    // `board` is the columns and rows, `nextBrickMaxCount` the largest piece of the game.
    static SavedGameFit Of(const GameState& state, Int2 board, int nextBrickMaxCount);
};

}  // namespace sevenfold
