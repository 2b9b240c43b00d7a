#pragma once

#include "board/BoardConfig.hpp"
#include "board/NextBrickController.hpp"
#include "platform/Float2.hpp"
#include "platform/Template.hpp"

namespace sevenfold {

// The piece ("Piece"): a clear hit area two cells wide and one high around its bricks, held
// verticalOffset above the pointer while dragged, resting at restPosition (a point of its
// parent's own space: the piece is anchored at the parent's pivot, which must be its centre)
// at pieceRestScale. Put it where it is drawn above the board's layer, so that a dragged piece
// passes over the board, and below the booster blocker.
class NextBrickTemplate {
public:
    static Template<NextBrickController> Make(const BoardConfig& config, Float2 restPosition);
};

}  // namespace sevenfold
