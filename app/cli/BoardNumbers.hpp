#pragma once

#include <vector>

namespace sevenfold {

class GameController_Merged;
class NextBrickController;

// The live board's numbers in the saved-record order (entry x × rows + y, 0 for an empty
// cell): what the autoplay bot reads before each move.
std::vector<int> BoardNumbers(const GameController_Merged& game);
// The numbers of the piece's bricks in piece order.
std::vector<int> PieceNumbers(const NextBrickController& piece);

}  // namespace sevenfold
