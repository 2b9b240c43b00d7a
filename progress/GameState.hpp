#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Event.hpp"
#include "platform/Int2.hpp"

namespace sevenfold {

// The saved state of one game: score, best score, board, next piece, game-over flag and the
// colour theme chosen for it. One record per game id, shared by the progress store (which
// owns it for the run), the game controller and the score counters; hence not copyable.
//
// The arrays are owned by the record alone: they are copied on the way in and on the way out.
//
// Stored form: one compact JSON object with the keys "score", "topScore", "field",
// "nextBricks", "isGameOver", "themeId" in that order, e.g.
// {"score":6,"topScore":40,"field":[0,3,0,0],"nextBricks":[2,5],"isGameOver":false,"themeId":""}
class GameState {
public:
    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Raised by SetScore only, synchronously, after score and topScore are updated.
    Event<> StateUpdate;

    int Score() const { return score; }
    // Also lifts the best score to value when it is higher; the best score is never lowered.
    void SetScore(int value);
    int TopScore() const { return topScore; }

    bool IsGameOver() const { return isGameOver; }
    void SetIsGameOver(bool value) { isGameOver = value; }

    // Nothing when no theme was chosen for this game.
    const std::optional<std::string>& ThemeId() const { return themeId; }
    void SetThemeId(std::optional<std::string> value) { themeId = std::move(value); }

    // The board, one entry per cell: the brick's number 1 to 7, or 0 for an empty cell, at
    // FieldIndex(cell, rows). Empty until a board was saved.
    std::vector<int> GetField() const { return field; }
    void SetField(const std::vector<int>& value) { field = value; }

    // The next piece's numbers in piece order: 0, 1 or 2 entries.
    std::vector<int> GetNextBricks() const { return nextBricks; }
    void SetNextBricks(const std::vector<int>& value) { nextBricks = value; }

    // Index of a cell in the field of a board with `rows` rows: column 0 first, bottom cell
    // first within a column.
    static constexpr int FieldIndex(Int2 cell, int rows) { return cell.x * rows + cell.y; }

    // The stored form above. A record without a theme writes "themeId" as "".
    std::string ToJson() const;

    // Reads a stored record. Keys are matched by name: a missing key keeps its initial value,
    // an unknown key is ignored, a value of the wrong type keeps the initial value and a
    // negative score or best score reads as 0, each with one line in `problems` naming the
    // key. "themeId" "" (or null) reads as no theme. Text that is not a JSON object gives
    // nothing, with one line in `problems`. Whether the board fits the record is
    // SavedGameFit's question.
    static std::shared_ptr<GameState> Read(std::string_view text,
                                           std::vector<std::string>& problems);
    // Read, each problem logged as a warning naming `what`.
    static std::shared_ptr<GameState> FromJson(std::string_view text, std::string_view what);

private:
    // Declaration order is the order of the stored keys.
    int score = 0;
    int topScore = 0;
    std::vector<int> field;
    std::vector<int> nextBricks;
    bool isGameOver = false;
    std::optional<std::string> themeId;
};

}  // namespace sevenfold
