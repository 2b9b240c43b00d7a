/*
 * Checks how board settings and last-chance rules are read from JSON: values survive a write and a
 * read, bad ones are reported in the log, and the shipped game files give no warnings. A log
 * capture placed just before a read collects what that read reports. The two readers treat bad
 * input differently: a board value out of range falls back, while an unknown last-chance kind is
 * kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardConfig.hpp"
#include "board/LastChance.hpp"
#include "common/ProgressFixture.hpp"
#include "common/ReadText.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// Dereferences the parse result unchecked, so the text must be valid JSON.
json::Json ParseText(std::string_view text) {
    return *json::Parse(text, "test");
}

TEST(BoardConfig, ReadsBackWhatItWrites) {
    BoardConfig config;
    config.bricksCount = {7, 6};
    config.bricksToMerge = 4;
    config.nextBrickMaxCount = 1;
    config.coinProbability = 0.5f;
    config.cellSize = 120;
    config.cellSpacing = 6;
    config.moveDuration = 0.1f;
    config.verticalOffset = 150;
    config.pieceRestScale = 0.5f;
    LogCapture log;
    EXPECT_EQ(BoardConfig::FromJson(config.ToJson(), "Big"), config);
    EXPECT_TRUE(log.lines.empty());
}

// Each text holds one bad or conflicting value. The whole config is compared, so a bad key must
// not disturb the other fields either.
TEST(BoardConfig, OutOfRangeOrMistypedValuesKeepTheDefaultWithAWarningNamingTheKey) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {R"({"columns":0})", "columns"},
        {R"({"rows":"many"})", "rows"},
        {R"({"bricksToMerge":1})", "bricksToMerge"},
        {R"({"nextBrickMaxCount":0})", "nextBrickMaxCount"},
        {R"({"nextBrickMaxCount":3})", "nextBrickMaxCount"},
        {R"({"coinProbability":1.5})", "coinProbability"},
        {R"({"coinProbability":"often"})", "coinProbability"},
        {R"({"cellSize":0})", "cellSize"},
        {R"({"cellSize":10})", "cellSpacing"},
        {R"({"moveDuration":-1})", "moveDuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        BoardConfig config = BoardConfig::FromJson(ParseText(c.text), "Games/Odd.json");
        BoardConfig expected;
        // Here the warning names a key the text does not contain. A cell size of 10 is valid and
        // kept, but the default spacing does not fit it, so the spacing drops to 0 instead of its
        // default.
        if (std::string(c.key) == "cellSpacing") {
            expected.cellSize = 10;
            expected.cellSpacing = 0;
        }
        EXPECT_EQ(config, expected);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Games/Odd.json", c.key}), 1);
    }
}

// Every shipped game's board and last chance read without a warning.
TEST(BoardConfig, ShippedGamesReadCleanly) {
    const std::filesystem::path folder =
        std::filesystem::path(SEVENFOLD_SOURCE_DIR) / "content/Games";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const auto game = json::Parse(test::ReadText(entry.path()), entry.path().string());
        // Both sections must exist before they are indexed below; a failure here ends the whole
        // test, not just this file's turn.
        ASSERT_TRUE(game && game->contains("gameTemplate") && game->contains("lastChance"));
        // Starts after the parse, so it collects only what the two readers log.
        LogCapture log;
        const BoardConfig config = BoardConfig::FromJson((*game)["gameTemplate"], "game");
        LastChance::FromJson((*game)["lastChance"], "game");
        EXPECT_TRUE(log.lines.empty());
        EXPECT_GE(config.bricksCount.x, 1);
        ++files;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(files, 0);
}

TEST(LastChance, ReadsEveryKindAndKeepsDefaultsForMissingKeys) {
    EXPECT_EQ(LastChance::FromJson(ParseText("{}"), "x"), LastChance{});
    const LastChance lines{LastChanceType::LinesVertical, 4, 3};
    EXPECT_EQ(LastChance::FromJson(lines.ToJson(), "x"), lines);
    // Compares the exact text, so renaming or reordering a key, or changing a default, fails here.
    EXPECT_EQ(json::Write(LastChance{}.ToJson()),
              R"({"LastChanceType":0,"MaxNumber":4,"LinesCount":1})");
}

TEST(LastChance, AnUnknownKindIsKeptAndWarnedAbout) {
    LogCapture log;
    const LastChance read =
        LastChance::FromJson(ParseText(R"({"LastChanceType":9})"), "Games/Odd.json");
    // The enum can therefore hold a number that none of its names stands for, and code that
    // branches on the kind must cope with that.
    EXPECT_EQ(static_cast<int>(read.LastChanceType), 9);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Games/Odd.json", "LastChanceType"}), 1);
}

}  // namespace
}  // namespace sevenfold
