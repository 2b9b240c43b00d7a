/*
 * Decides whether a saved game fits the board a game builds now. The checks go from the board to
 * the piece, and the first that fails gives the verdict and its reason, so a missing piece is
 * reported just for a record whose board can be restored.
 */
#include "progress/SavedGameFit.hpp"

#include <algorithm>

namespace sevenfold {
namespace {

constexpr int kHighestNumber = 7;

bool IsCell(int v) {
    return v >= 0 && v <= kHighestNumber;
}

bool IsBrick(int v) {
    return v >= 1 && v <= kHighestNumber;
}

}  // namespace

SavedGameFit SavedGameFit::Of(const GameState& state, Int2 board, int nextBrickMaxCount) {
    const auto unusable = [](std::string reason) {
        return SavedGameFit{Verdict::Unusable, std::move(reason)};
    };
    const std::vector<int> field = state.GetField();
    const std::size_t cells = static_cast<std::size_t>(board.x) * static_cast<std::size_t>(board.y);
    if (field.empty()) {
        return unusable("it holds no board");
    }
    if (field.size() != cells) {
        return unusable("its board has " + std::to_string(field.size()) + " cells, the game's " +
                        std::to_string(cells));
    }
    if (!std::all_of(field.begin(), field.end(), IsCell)) {
        return unusable("its board holds numbers outside 0 to 7");
    }
    const std::vector<int> piece = state.GetNextBricks();
    // With a nextBrickMaxCount of 0 or less the limit is still 1, which also keeps the cast to an
    // unsigned size from turning a negative count into a huge limit.
    if (piece.size() > static_cast<std::size_t>(std::max(nextBrickMaxCount, 1))) {
        return unusable("its piece has " + std::to_string(piece.size()) +
                        " bricks, the game's at most " + std::to_string(nextBrickMaxCount));
    }
    if (!std::all_of(piece.begin(), piece.end(), IsBrick)) {
        return unusable("its piece holds numbers outside 1 to 7");
    }
    if (piece.empty()) {
        return {Verdict::NoPiece, "it holds no piece"};
    }
    return {};
}

}  // namespace sevenfold
