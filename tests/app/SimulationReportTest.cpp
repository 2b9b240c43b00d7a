/*
 * Feeds one SimulationReport by hand and compares its one-line JSON with exact text. The same
 * report is kept throughout, so each block of expectations builds on the games added before it,
 * starting from none, where every mean and rate must be 0.0.
 */
#include "app/cli/SimulationReport.hpp"

#include <gtest/gtest.h>

namespace sevenfold {
namespace {

TEST(SimulationReport, SumsTheGamesUpInOneLine) {
    SimulationReport report;
    const SimulationReport::Run run{"Classic", "greedy", 7, 12, 0.5};
    EXPECT_EQ(report.ToJson(run),
              R"({"preset":"Classic","policy":"greedy","seed":7,"games":0,"moves":0,)"
              R"("meanScore":0.0,"medianScore":0.0,"maxScore":0,"meanMoves":0.0,)"
              R"("highestNumber":0,"coins":12,"seconds":0.5,"gamesPerSecond":0.0,)"
              R"("movesPerSecond":0.0})");

    // The scores sum to 291 over three games, a mean of 97; 141 moves in 0.5 seconds make 282 a
    // second.
    report.Add({100, 40, 5});
    report.Add({171, 90, 8});
    report.Add({20, 11, 3});
    EXPECT_EQ(report.Games(), 3);
    EXPECT_EQ(report.Moves(), 141);
    EXPECT_EQ(report.ToJson(run),
              R"({"preset":"Classic","policy":"greedy","seed":7,"games":3,"moves":141,)"
              R"("meanScore":97.0,"medianScore":100.0,"maxScore":171,"meanMoves":47.0,)"
              R"("highestNumber":8,"coins":12,"seconds":0.5,"gamesPerSecond":6.0,)"
              R"("movesPerSecond":282.0})");

    // An even count takes the mean of the middle two; means are rounded to three decimals.
    report.Add({101, 1, 2});
    // Sorted, the scores are 20, 100, 101 and 171, so the median is 100.5.
    const std::string json = report.ToJson({"Tall", "random", 1, 0, 3.0});
    EXPECT_NE(json.find(R"("medianScore":100.5)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("meanScore":98.0)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("gamesPerSecond":1.333)"), std::string::npos) << json;
}

}  // namespace
}  // namespace sevenfold
