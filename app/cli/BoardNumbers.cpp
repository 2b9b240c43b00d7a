#include "app/cli/BoardNumbers.hpp"

#include "board/GameController_Merged.hpp"
#include "board/NextBrickController.hpp"
#include "board/NumberedBrick.hpp"
#include "platform/ComponentCast.hpp"
#include "progress/GameState.hpp"

namespace sevenfold {

std::vector<int> BoardNumbers(const GameController_Merged& game) {
    const Int2 size = game.bricksCount;
    std::vector<int> cells(static_cast<std::size_t>(size.x * size.y), 0);
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            if (const NumberedBrick* brick = game.BrickAt({x, y})) {
                cells[static_cast<std::size_t>(GameState::FieldIndex({x, y}, size.y))] =
                    brick->Number();
            }
        }
    }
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
