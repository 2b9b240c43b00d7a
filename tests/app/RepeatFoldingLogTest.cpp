/*
 * Checks that a RepeatFoldingLog, while it lives, passes a line on once and holds its repeats back
 * until it is destroyed. The fixture installs a recording sink first, so the folding object sits
 * in front of it, and the inner braces in the tests decide when the held lines arrive.
 */
#include "app/cli/RepeatFoldingLog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sevenfold {
namespace {

using Line = std::pair<LogLevel, std::string>;

class RepeatFoldingLogTest : public ::testing::Test {
protected:
    RepeatFoldingLogTest() {
        previous_ = Log::SetSink(
            [this](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
    }
    ~RepeatFoldingLogTest() override { Log::SetSink(std::move(previous_)); }

    std::vector<Line> lines;

private:
    Log::Sink previous_;
};

TEST_F(RepeatFoldingLogTest, SaysEachLineOnceThenTheRepeatsWithTheirCountAtTheEnd) {
    {
        const RepeatFoldingLog folding;
        Log::Warning("the same");
        Log::Warning("the same");
        Log::Error("the same");  // another level: another line
        Log::Info("once");
        Log::Warning("the same");
        EXPECT_EQ(lines.size(), 3u) << "repeats wait for the end";
    }
    Log::Warning("after");
    EXPECT_EQ(lines, (std::vector<Line>{{LogLevel::Warning, "the same"},
                                        {LogLevel::Error, "the same"},
                                        {LogLevel::Info, "once"},
                                        {LogLevel::Warning, "the same (3 times in all)"},
                                        {LogLevel::Warning, "after"}}));
}

TEST_F(RepeatFoldingLogTest, BeyondWhatItRemembersEveryLineIsSaid) {
    {
        const RepeatFoldingLog folding;
        for (std::size_t i = 0; i <= RepeatFoldingLog::kMostRemembered; ++i) {
            Log::Warning("line " + std::to_string(i));
        }
        const std::string unremembered =
            "line " + std::to_string(RepeatFoldingLog::kMostRemembered);
        Log::Warning(unremembered);
        Log::Warning("line 0");
        ASSERT_EQ(lines.size(), RepeatFoldingLog::kMostRemembered + 2);
        EXPECT_EQ(lines.back().second, unremembered);
    }
    EXPECT_EQ(lines.back().second, "line 0 (2 times in all)");
}

}  // namespace
}  // namespace sevenfold
