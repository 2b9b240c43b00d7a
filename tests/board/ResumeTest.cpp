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

// A stored record the board cannot use is not restored, as the rules say, and never lost
// without a trace: its text is kept under "Classic.backup" and one warning (the only one of
// the run for that record, however often it is looked up) names the backup key.
TEST_F(Resume, ADamagedSaveIsKeptUnderItsBackupKeyWithOneWarning) {
    const auto record = [](const std::string& field, const std::string& piece,
                           const std::string& score = "12") {
        return R"({"score":)" + score + R"(,"topScore":40,"field":)" + field + R"(,"nextBricks":)" +
               piece + R"(,"isGameOver":false,"themeId":""})";
    };
    // kSaved as stored, column by column from the bottom.
    const std::string saved = "[1,3,0,0,0,2,0,0,0,0,0,0,7,0,0,0,0,0,0,0,6,0,0,0,0]";
    std::string bigNumber = saved;
    bigNumber.replace(1, 1, "9");
    std::string negative = saved;
    negative.replace(1, 1, "-1");
    struct Case {
        const char* name;
        std::string text;
        bool resumed;  // the saved piece and score are in play
        Rows board;    // after the start
        int score;
        bool backedUp;
    };
    const Case cases[] = {
        {"a whole save", record(saved, "[2,5]"), true, kSaved, 12, false},
        {"a board of another length", record("[1,2,3]", "[2,5]"), false, kEmpty, 0, true},
        {"no board at all", R"({"score":12,"topScore":40,"nextBricks":[2,5]})", false, kEmpty, 0,
         true},
        {"a number above 7 on the board", record(bigNumber, "[2,5]"), false, kEmpty, 0, true},
        {"a negative number on the board", record(negative, "[2,5]"), false, kEmpty, 0, true},
        {"a piece of three", record(saved, "[1,2,3]"), false, kEmpty, 0, true},
        {"a piece number outside 1 to 7", record(saved, "[2,12]"), false, kEmpty, 0, true},
        {"an empty piece keeps its board", record(saved, "[]"), false, kSaved, 0, true},
        {"a negative score reads as 0", record(saved, "[2,5]", "-7"), true, kSaved, 0, true},
        {"a mistyped flag",
         R"({"score":12,"topScore":40,"field":)" + saved +
             R"(,"nextBricks":[2,5],"isGameOver":"no"})",
         true, kSaved, 12, true},
        {"text that is not JSON", "{\"score\":12,", false, kEmpty, 0, true},
        {"a stored text of 2 MB", "{\"a\":\"" + std::string(2 << 20, 'x') + "\"}", false, kEmpty, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        log.lines.clear();
        BoardSetup s;
        s.storedText = c.text;
        Start(s);
        // The score counters and the theme look the record up too; a restart does again.
        UserProgress::Current().GetGameState("Classic");
        runner.Load(kScreen);

        EXPECT_EQ(Numbers(), c.board);
        EXPECT_EQ(Score(), c.score);
        if (c.resumed) {
            EXPECT_EQ(PieceNumbers(), (std::vector<int>{2, 5}));
        }
        const std::string backup = "Classic.backup";
        EXPECT_EQ(store.HasKey(backup), c.backedUp);
        if (c.backedUp) {
            EXPECT_EQ(store.GetString(backup), c.text);
            EXPECT_EQ(
                log.Count(LogLevel::Warning, {"Saved game \"Classic\"", "\"" + backup + "\""}), 1);
            // The log shows the start of the text, never all of it.
            for (const auto& [level, line] : log.lines) {
                EXPECT_LT(line.size(), 1000u);
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Classic"}), c.backedUp ? 1 : 0);
        // What plays now is saved whole under the game id.
        ASSERT_TRUE(Saved());
        EXPECT_EQ(Saved()->GetField().size(), 25u);
    }
}

}  // namespace
}  // namespace sevenfold::testing
