#include <gtest/gtest.h>

#include <vector>

#include "common/BoardFixture.hpp"

namespace sevenfold::testing {
namespace {

using Resume = BoardFixture;

const Rows kEmpty = {".....", ".....", ".....", ".....", "....."};
const Rows kSaved = {".....", ".....", "..7..", "3....", "12..6"};

TEST_F(Resume, ARunningRecordResumesAndAnythingElseStartsANewGameAsTheRulesSay) {
    GameState sevenBySeven;
    sevenBySeven.SetField(std::vector<int>(49, 2));
    sevenBySeven.SetNextBricks({1});
    struct Case {
        const char* name;
        bool gameOver;
        std::vector<int> piece;
        std::optional<std::string> storedText;
        Rows board;       // after the start
        int score;        // after the start
        bool savedPiece;  // the saved piece is the one in play
    };
    const Case cases[] = {
        {"a running game", false, {2, 5}, std::nullopt, kSaved, 12, true},
        {"a game that is over", true, {2, 5}, std::nullopt, kEmpty, 0, false},
        {"a board of another size", false, {2, 5}, sevenBySeven.ToJson(), kEmpty, 0, false},
        {"an empty piece keeps its board", false, {}, std::nullopt, kSaved, 0, false},
        {"text that is not JSON", false, {2, 5}, "{\"score\":12,", kEmpty, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSetup s;
        s.board = kSaved;
        s.piece = c.piece;
        s.score = 12;
        s.topScore = 40;
        s.gameOver = c.gameOver;
        s.storedText = c.storedText;
        Start(s);
        EXPECT_EQ(Numbers(), c.board);
        EXPECT_EQ(Score(), c.score);
        if (c.savedPiece) {
            EXPECT_EQ(PieceNumbers(), c.piece);
        } else {
            EXPECT_FALSE(PieceNumbers().empty());
        }
        // The best score survives anything readable; a new game is saved at once.
        EXPECT_EQ(Board().State()->TopScore(), c.storedText ? 0 : 40);
        EXPECT_FALSE(Saved()->IsGameOver());
        EXPECT_EQ(Saved()->GetNextBricks(), PieceNumbers());
    }
}

TEST_F(Resume, BadNumbersInASavedGameAreSkippedWithAWarning) {
    GameState state;
    std::vector<int> field(25, 0);
    field[0] = 9;
    field[1] = 3;
    state.SetField(field);
    state.SetNextBricks({2, 12});
    BoardSetup s;
    s.storedText = state.ToJson();
    Start(s);
    EXPECT_EQ(Numbers(), (Rows{".....", ".....", ".....", "3....", "....."}));
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Classic", "board holds"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Classic", "piece holds"}), 1);
    // The piece is unusable, so a new game begins on the board that could be read.
    EXPECT_EQ(Score(), 0);
    EXPECT_FALSE(PieceNumbers().empty());
}

}  // namespace
}  // namespace sevenfold::testing
