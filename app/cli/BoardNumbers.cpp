#include "app/cli/BoardNumbers.hpp"

#include "board/GameController_Merged.hpp"
#include "board/NextBrickController.hpp"
#include "board/NumberedBrick.hpp"
#include "platform/ComponentCast.hpp"

namespace sevenfold {

std::vector<int> BoardNumbers(const GameController_Merged& game) {
    std::vector<int> cells;
    game.FieldNumbers(cells);
    return cells;
}

std::vector<int> PieceNumbers(const NextBrickController& piece) {
    std::vector<int> numbers;
    for (const auto& brick : piece.bricks) {
        if (const auto* numbered = ComponentCast<NumberedBrick>(brick.Get())) {
            numbers.push_back(numbered->Number());
        }
    }
    return numbers;
}

}  // namespace sevenfold
