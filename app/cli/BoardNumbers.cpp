/*
 * Fetches the numbers of the live board or of a piece into a fresh vector, which the game object
 * fills and the caller owns.
 */
#include "app/cli/BoardNumbers.hpp"

#include "board/GameController_Merged.hpp"
#include "board/NextBrickController.hpp"

namespace sevenfold {

std::vector<int> BoardNumbers(const GameController_Merged& game) {
    std::vector<int> cells;
    game.FieldNumbers(cells);
    return cells;
}

std::vector<int> PieceNumbers(const NextBrickController& piece) {
    std::vector<int> numbers;
    piece.Numbers(numbers);
    return numbers;
}

}  // namespace sevenfold
