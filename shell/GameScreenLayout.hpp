#pragma once

#include "platform/Float2.hpp"

namespace sevenfold {

// Where the game screen puts things on the portrait canvas (1080 × 1920 UI units, origin
// bottom-left): the score bar at the top, the board in the middle, the piece below it.
namespace GameScreenLayout {

inline constexpr Float2 kCanvasSize{1080, 1920};

// The band of the score and coin counters, along the top edge.
inline constexpr float kTopBarHeight = 300;
// The board is centred in this area (the GameSelector's fieldPosition in Game.json), between
// the best player's caption below it and the navigation bar above it; a board larger than it
// does not fit the screen.
inline constexpr Float2 kBoardAreaMin{40, 520};
inline constexpr Float2 kBoardAreaSize{1000, 1060};
// The piece rests here, centred under the board.
inline constexpr Float2 kPieceRestPosition{540, 250};
// The piece's own rectangle: room for a pair of full-size bricks side by side.
inline constexpr Float2 kPieceSize{420, 220};

constexpr Float2 BoardAreaCenter() {
    return kBoardAreaMin + kBoardAreaSize * 0.5f;
}

constexpr bool BoardFits(Float2 boardSize) {
    return boardSize.x <= kBoardAreaSize.x && boardSize.y <= kBoardAreaSize.y;
}

}  // namespace GameScreenLayout
}  // namespace sevenfold
