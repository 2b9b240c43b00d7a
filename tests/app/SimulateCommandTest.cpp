/*
 * Runs the real program's simulate command and checks its exit status, its JSON summary on
 * standard output, its messages on the error stream and what it leaves on disk. Simulate starts
 * the program inside the test's own temporary folder, Summary parses what it printed, and Played
 * drops the timings so that two runs can be compared. Where a store path is given, the test opens
 * that store after the run and compares the saved progress with the summary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/backends/SqliteStore.hpp"
#include "common/ProgramRun.hpp"
#include "common/TempDir.hpp"
#include "platform/Json.hpp"
#include "progress/GameState.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

class SimulateCommandTest : public ::testing::Test {
protected:
    // Runs `sevenfold simulate` with HOME and XDG_DATA_HOME inside the test's folder, so that
    // the player's store of this machine is out of reach.
    test::ProgramOutcome Simulate(std::vector<std::string> args) {
        // The list is a copy, so a caller can pass the same arguments again for a second run.
        args.insert(args.begin(), "simulate");
        return test::RunSevenfold(
            args, dir.Path(),
            {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "home/data").string()});
    }

    // Output that does not parse is recorded as a failure and gives an empty object, so an empty
    // result is never dereferenced.
    static json::Json Summary(const test::ProgramOutcome& outcome) {
        const auto summary = json::Parse(outcome.out, "summary");
        EXPECT_TRUE(summary && summary->is_object()) << outcome.out << outcome.err;
        return summary ? *summary : json::Json::object();
    }

    // The summary without its timings, which differ from run to run.
    static json::Json Played(json::Json summary) {
        for (const char* key : {"seconds", "gamesPerSecond", "movesPerSecond"}) {
            summary.erase(key);
        }
        return summary;
    }

    test::TempDir dir;
};

TEST_F(SimulateCommandTest, PlaysTheGamesAndSumsThemUpTheSameWayForTheSameSeed) {
    const std::vector<std::string> args = {"--games", "4", "--seed", "11", "--preset", "Classic"};
    const test::ProgramOutcome first = Simulate(args);
    ASSERT_EQ(first.status, 0) << first.err;
    const json::Json summary = Summary(first);
    // The keys are compared in the order they are read, so this fixes the order of the summary as
    // well as its contents.
    std::vector<std::string> keys;
    for (const auto& [key, value] : summary.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"preset", "policy", "seed", "games", "moves", "meanScore",
                                        "medianScore", "maxScore", "meanMoves", "highestNumber",
                                        "coins", "seconds", "gamesPerSecond", "movesPerSecond"}));
    EXPECT_EQ(summary["preset"], "Classic");
    EXPECT_EQ(summary["policy"], "greedy");
    EXPECT_EQ(summary["seed"], 11);
    EXPECT_EQ(summary["games"], 4);
    // A game lasts at least until the board is full: 25 cells, a brick or two a move.
    EXPECT_GE(summary["moves"].get<int>(), 4 * 13);
    // Four games were asked for, so the mean must be the total number of moves divided by 4.
    EXPECT_DOUBLE_EQ(summary["meanMoves"].get<double>(), summary["moves"].get<double>() / 4);
    EXPECT_GE(summary["maxScore"].get<double>(), summary["medianScore"].get<double>());
    EXPECT_GE(summary["maxScore"].get<double>(), summary["meanScore"].get<double>());
    EXPECT_GE(summary["highestNumber"].get<int>(), 2);
    EXPECT_LE(summary["highestNumber"].get<int>(), 8);
    EXPECT_GT(summary["movesPerSecond"].get<double>(), 0);

    const test::ProgramOutcome second = Simulate(args);
    ASSERT_EQ(second.status, 0) << second.err;
    // The same seed must give the same games, so everything except the timings has to match.
    EXPECT_EQ(Played(Summary(second)), Played(summary));

    // What every restart logs is said once, not once a game.
    std::vector<std::string> lines;
    // Each line is looked up among those before it, so any line that appears twice fails the test,
    // whatever it says.
    std::istringstream err(first.err);
    for (std::string line; std::getline(err, line);) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 0) << line;
        lines.push_back(line);
    }

    // The temporary store is the run's alone: nothing was written under the home folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "home"));
}

TEST_F(SimulateCommandTest, PlaysOnAGivenStoreAndLeavesItsProgressThere) {
    // The file does not exist yet: the temporary folder is new for each test, so the run begins
    // with an empty store.
    const std::string path = (dir / "store.sqlite3").string();
    const test::ProgramOutcome outcome =
        Simulate({"--games", "2", "--seed", "3", "--policy", "random", "--store", path});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json::Json summary = Summary(outcome);
    EXPECT_EQ(summary["policy"], "random");

    SqliteStore store(path);
    const auto progress = json::Parse(store.GetString(StoreKeys::UserProgress), "progress");
    ASSERT_TRUE(progress);
    // No preset was given, so the run falls back to Classic, and its game is saved under that
    // name.
    EXPECT_EQ((*progress)["currentGameId"], "Classic");
    EXPECT_EQ((*progress)["coins"], summary["coins"]);
    const auto game = GameState::FromJson(store.GetString("Classic"), "saved game");
    ASSERT_TRUE(game);
    // The saved top score has to cover the best of the two games just played.
    EXPECT_GE(game->TopScore(), summary["maxScore"].get<int>());
    // Classic is played on 5 by 5 cells, which makes 25.
    EXPECT_EQ(game->GetField().size(), 25u);
}

TEST_F(SimulateCommandTest, APaidGameIsBoughtInTheTemporaryStoreButNeverInAGivenOne) {
    // With no store given, the paid game can be played at once, because the purchase touches only
    // the run's own store.
    const test::ProgramOutcome temporary = Simulate({"--games", "1", "--preset", "Tall"});
    ASSERT_EQ(temporary.status, 0) << temporary.err;
    EXPECT_EQ(Summary(temporary)["preset"], "Tall");

    const std::string path = (dir / "store.sqlite3").string();
    const test::ProgramOutcome given =
        Simulate({"--games", "1", "--preset", "Tall", "--store", path});
    // The same game on a given store is refused instead, with a message naming the store and
    // nothing on standard output.
    EXPECT_EQ(given.status, 1);
    EXPECT_NE(given.err.find("the game \"Tall\" is not bought in " + path), std::string::npos)
        << given.err;
    EXPECT_EQ(given.out, "");
}

TEST_F(SimulateCommandTest, RefusesWhatItCannotPlay) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"--games", "2", "--preset", "Nope"}, 1, "no game \"Nope\" (games: Classic, Tall, Grand)"},
        {{"--games", "0"}, 1, "--games needs a whole number from 1 to 100000000"},
        {{"--policy", "smart", "--games", "1"}, 1, "--policy needs random or greedy"},
        {{}, 1, "usage: sevenfold simulate"},
    };
    for (const Case& c : cases) {
        const test::ProgramOutcome outcome = Simulate(c.args);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // A refusal leaves standard output empty, so whoever reads the summary from there gets no
        // partial JSON.
        EXPECT_EQ(outcome.out, "");
    }
    // Help that was asked for is a success and goes to standard output, unlike the usage text
    // shown when the arguments are missing.
    const test::ProgramOutcome help = Simulate({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: sevenfold simulate --games N"), std::string::npos);
}

}  // namespace
}  // namespace sevenfold
