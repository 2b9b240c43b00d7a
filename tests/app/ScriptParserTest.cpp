/*
 * Feeds script text to ParseScript and checks the commands that come out, or the error that names
 * the bad line. A good script gives its commands in order, each with the line it stood on. A bad
 * line ends the parse: the commands before it are kept, and the error holds the line number, the
 * line's text and a reason. The last test checks how that error reads when printed, including for
 * unprintable and very long lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/ScriptParser.hpp"

namespace sevenfold {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ParsesEveryCommandWithLineNumbers) {
    const std::string text =
        "# a replay\n"
        "drop 2 3\n"
        "\n"
        "  drop -1 1000 3   # off the board, turned three times\r\n"
        "wait 0.5\n"
        "press 540 700.25\n"
        "drag\t-10 1e3\n"
        "release 540 1200\n"
        "state\n"
        "net down\n"
        "net up\n"
        "tap BoostersPanel/Buy\n"
        "tap-cell 4 0\n"
        "type NameInput  Ann  Lee   # spaces inside are kept\n"
        "type NameInput\n"
        "ads fail\n"
        "screen\n"
        "until LeaderboardPanel shown\n"
        "until Leaderboard idle\n"
        "text BestPlayer";
    const ParsedScript script = ParseScript(text);
    ASSERT_FALSE(script.error) << script.error->Describe();
    // Fields not named here hold the defaults of ScriptCommand. Runs of spaces inside typed text
    // survive, while the spaces before a trailing comment are cut, so "Ann  Lee" keeps two spaces
    // in the middle and none at the end.
    const std::vector<ScriptCommand> expected = {
        {.kind = Kind::Drop, .line = 2, .cell = {2, 3}},
        {.kind = Kind::Drop, .line = 4, .cell = {-1, 1000}, .turns = 3},
        {.kind = Kind::Wait, .line = 5, .seconds = 0.5f},
        {.kind = Kind::Press, .line = 6, .point = {540, 700.25f}},
        {.kind = Kind::Drag, .line = 7, .point = {-10, 1000}},
        {.kind = Kind::Release, .line = 8, .point = {540, 1200}},
        {.kind = Kind::State, .line = 9},
        {.kind = Kind::Net, .line = 10, .networkUp = false},
        {.kind = Kind::Net, .line = 11, .networkUp = true},
        {.kind = Kind::Tap, .line = 12, .name = "BoostersPanel/Buy"},
        {.kind = Kind::TapCell, .line = 13, .cell = {4, 0}},
        {.kind = Kind::Type, .line = 14, .name = "NameInput", .text = "Ann  Lee"},
        {.kind = Kind::Type, .line = 15, .name = "NameInput", .text = ""},
        {.kind = Kind::Ads, .line = 16, .adMode = AdMode::Fail},
        {.kind = Kind::Screen, .line = 17},
        {.kind = Kind::Until, .line = 18, .name = "LeaderboardPanel", .shown = true},
        {.kind = Kind::Until, .line = 19, .name = "Leaderboard", .idle = true},
        {.kind = Kind::Print, .line = 20, .name = "BestPlayer"},
    };
    EXPECT_EQ(script.commands, expected);
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    // A line holding only spaces, tabs or a carriage return counts as blank, not as an unknown
    // command.
    for (const char* text : {"", "\n\n", "# nothing\n   # still nothing\n", "\r\n\t \r\n"}) {
        const ParsedScript script = ParseScript(text);
        EXPECT_FALSE(script.error) << text;
        EXPECT_TRUE(script.commands.empty()) << text;
    }
}

TEST(ScriptParser, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The reason depends on which check fails first. 99999999999 does not fit a 32-bit int and is
    // refused as no whole number, while -2147483648 does fit and so reaches the range check.
    // Several values sit just past a limit: 1001 for a drop cell, 1000 for a tapped cell, 4 for
    // the turns.
    const Case cases[] = {
        {"jump 1 2", "unknown command"},
        {"DROP 1 2", "unknown command"},
        {"until Leaderboard", "until needs NAME shown|hidden|idle"},
        {"until Leaderboard gone", "until needs NAME shown|hidden|idle"},
        {"text", "text needs NAME"},
        {"drop", "drop needs X Y [R]"},
        {"drop 1", "drop needs X Y [R]"},
        {"drop 1 2 0 4", "drop needs X Y [R]"},
        {"drop 1.5 2", "whole numbers"},
        {"drop a 2", "whole numbers"},
        {"drop 99999999999 2", "whole numbers"},
        {"drop 1001 2", "from -1000 to 1000"},
        {"drop -2147483648 2", "from -1000 to 1000"},
        {"drop 0 -1001", "from -1000 to 1000"},
        {"drop 1 2 4", "R must be"},
        {"drop 1 2 -1", "R must be"},
        {"wait", "wait needs S"},
        {"wait -1", "S must be"},
        {"wait 3601", "S must be"},
        {"wait nan", "S must be"},
        {"wait 1s", "S must be"},
        {"press 1", "press needs X Y"},
        {"drag 1 inf", "finite numbers"},
        {"release +1 2", "finite numbers"},
        {"state now", "takes no arguments"},
        {"net", "net needs up or down"},
        {"net off", "net needs up or down"},
        {"net up now", "net needs up or down"},
        {"tap", "tap needs NAME"},
        {"tap Buy Now", "tap needs NAME"},
        {"tap-cell 1", "tap-cell needs X Y"},
        {"tap-cell -1 0", "from 0 to 999"},
        {"tap-cell 0 1000", "from 0 to 999"},
        {"type", "type needs NAME TEXT"},
        {"ads", "ads needs ready, none or fail"},
        {"ads READY", "ads needs ready, none or fail"},
        {"screen all", "takes no arguments"},
    };
    for (const Case& c : cases) {
        // The bad line is always the third, after one command and one comment. The good "state"
        // after it shows that parsing stops there: one command is expected, not two.
        const std::string text = "drop 0 0\n# comment\n" + std::string(c.line) + "\nstate\n";
        const ParsedScript script = ParseScript(text);
        ASSERT_TRUE(script.error) << c.line;
        EXPECT_EQ(script.error->line, 3) << c.line;
        EXPECT_EQ(script.error->text, c.line);
        EXPECT_NE(script.error->reason.find(c.reason), std::string::npos)
            << c.line << " gave " << script.error->reason;
        EXPECT_EQ(script.commands.size(), 1u) << "only the lines before the bad one";
    }
}

TEST(ScriptParser, DescribesTheLineReadably) {
    const ParsedScript script = ParseScript("state\ndrop 1\n");
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->Describe(), "line 2: \"drop 1\": drop needs X Y [R]");

    // The length is given as 7, five bytes for "wait " and two control bytes; with the 300 letters
    // the line is 307 bytes long.
    const ParsedScript binary =
        ParseScript(std::string("wait \x01\x7f", 7) + std::string(300, 'x'));
    ASSERT_TRUE(binary.error);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the escaped form, in which each control byte is written as four visible
    // characters.
    EXPECT_EQ(binary.error->text.rfind("wait \\x01\\x7f", 0), 0u) << binary.error->text;
    EXPECT_LT(binary.error->text.size(), 140u) << "very long lines are shortened";
}

}  // namespace
}  // namespace sevenfold
