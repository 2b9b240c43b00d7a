/*
 * Runs the built sevenfold program through the shell and judges it by its exit status, standard
 * output and standard error. Run writes the script to a file, builds one command with redirections
 * and reads the captured streams back; Play adds the test's store and a seed, and States parses
 * the printed lines as JSON. Runs within one test share its temporary folder, so a later run can
 * find the store an earlier one left. The tests cover saving and resuming, replay by seed,
 * failures and the leaderboard.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include "common/LeaderboardKit.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/backends/SqliteStore.hpp"
#include "common/ReadText.hpp"
#include "common/TempDir.hpp"
#include "platform/Json.hpp"

namespace sevenfold {
namespace {

struct Outcome {
    // Stays -1 when the program did not exit normally, for example when a signal ended it, so it
    // cannot be mistaken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real `sevenfold` executable of this build with a script, in a temp folder.
class ScriptCommandTest : public ::testing::Test {
protected:
    // The program reads its leaderboard settings from the test's folder, never the user's.
    Outcome Run(const std::string& script, const std::vector<std::string>& options,
                const std::vector<std::string>& environment = {}) {
        // The unnamed stream is closed at the end of this statement, so the script is written out
        // before the shell opens it as standard input.
        std::ofstream(dir / "play.txt") << script;
        // Single quotes keep the shell from splitting or expanding paths, options and environment
        // entries. A single quote inside a value would end the quoting, so callers pass values
        // without one.
        std::string command = "env 'XDG_CONFIG_HOME=" + dir.Path().string() + "'";
        for (const std::string& entry : environment) {
            command += " '" + entry + "'";
        }
        command += " '" + std::string(SEVENFOLD_BIN_DIR) + "/sevenfold' script";
        for (const std::string& option : options) {
            command += " '" + option + "'";
        }
        command += " < '" + (dir / "play.txt").string() + "' > '" + (dir / "out").string() +
                   "' 2> '" + (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        // std::system returns a wait status rather than the exit code: on Linux an exit with 2
        // arrives as 512, and WEXITSTATUS turns it back into 2.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = Read("out");
        outcome.err = Read("err");
        return outcome;
    }

    // Plays from standard input on the test's store with a fixed seed.
    Outcome Play(const std::string& script, const std::string& seed = "7") {
        return Run(script, {"--store", StorePath(), "--seed", seed, "-"});
    }

    std::string StorePath() const { return (dir / "store.sqlite3").string(); }

    std::string Read(const std::string& name) const { return test::ReadText(dir / name); }

    static std::vector<json::Json> States(const std::string& out) {
        std::vector<json::Json> states;
        std::istringstream lines(out);
        // One JSON value is expected on each line. A line that does not parse fails the test and
        // is left out, so callers check the number of states before indexing them.
        for (std::string line; std::getline(lines, line);) {
            auto state = json::Parse(line, "state line");
            EXPECT_TRUE(state && state->is_object()) << line;
            if (state) {
                states.push_back(*state);
            }
        }
        return states;
    }

    static int At(const json::Json& state, int x, int y) {
        // The field is stored column by column: with 5 rows, cell (2, 1) is at index 2 * 5 + 1 =
        // 11.
        return state["field"][static_cast<std::size_t>(x * state["rows"].get<int>() + y)];
    }

    test::TempDir dir;
};

TEST_F(ScriptCommandTest, PlaysDropsPrintsStatesAndResumesFromTheStore) {
    const Outcome first = Play(
        "state   # the dealt piece\n"
        "drop 0 0\n"
        "state\n"
        "drop 2 2 1\n"
        "state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto states = States(first.out);
    ASSERT_EQ(states.size(), 3u);
    for (const json::Json& state : states) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : state.items()) {
            keys.push_back(key);
        }
        // Comparing vectors checks the order of the keys as well as their presence, so adding,
        // removing or moving a field in the state line fails here.
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"gameId", "columns", "rows", "field", "nextBricks",
                                            "score", "topScore", "coins", "isGameOver", "timeScale",
                                            "boosters", "purchased", "lastChanceUsed", "themeId"}));
        EXPECT_EQ(state["gameId"], "Classic");
        EXPECT_EQ(state["themeId"], "Daylight");
        EXPECT_EQ(state["field"].size(), 25u);
        EXPECT_FALSE(state["isGameOver"].get<bool>());
    }
    // The dealt piece lands with its first brick on the cell, a pair's second brick to the right
    // (no turn) or below it (one quarter turn clockwise).
    const json::Json& dealt = states[0]["nextBricks"];
    // The piece that lands is the one listed before the drop, so each board is compared with
    // nextBricks from the previous state. A piece may be a single brick, and then there is no
    // second cell to check.
    EXPECT_EQ(At(states[1], 0, 0), dealt[0]);
    if (dealt.size() == 2) {
        EXPECT_EQ(At(states[1], 1, 0), dealt[1]);
    }
    const json::Json& second = states[1]["nextBricks"];
    EXPECT_EQ(At(states[2], 2, 2), second[0]);
    if (second.size() == 2) {
        EXPECT_EQ(At(states[2], 2, 1), second[1]);
    }

    // The same store later: the saved board and piece come back; another seed changes nothing.
    const Outcome resumed = Play("state\n", "99");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const auto again = States(resumed.out);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], states[2]);
}

TEST_F(ScriptCommandTest, TheSameSeedReplaysTheSameGame) {
    const std::string script = "drop 0 0\ndrop 3 1\ndrop 1 3 2\ndrop 4 4 3\nstate\n";
    // Each run gets a store of its own; on a shared one the second run would resume the first game
    // instead of starting afresh from the seed.
    const auto playOn = [&](const char* store) {
        return Run(script, {"--store", (dir / store).string(), "--seed", "12345", "-"});
    };
    const Outcome first = playOn("a.sqlite3");
    const Outcome second = playOn("b.sqlite3");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
}

TEST_F(ScriptCommandTest, ExitStatusSaysWhatWentWrong) {
    // A case without options goes through Play with the test's store. Otherwise the words STORE
    // and DIR are placeholders, which the loop replaces because the temporary folder is known only
    // at run time.
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"every line ran", "wait 0.5\npress 540 250\ndrag 540 600\nrelease 540 600\n", {}, 0, ""},
        {"a line that cannot be parsed", "state\n\ndrop 1\nstate\n", {}, 2, "line 3: \"drop 1\""},
        {"the network forced down and up", "net down\nwait 0.1\nnet up\n", {}, 0, ""},
        {"a network state that does not exist", "net sideways\n", {}, 2, "net needs up or down"},
        {"an unreadable script",
         "",
         {"--store", "STORE", "/nonexistent/play.txt"},
         1,
         "cannot read"},
        {"a folder given as the script", "", {"--store", "STORE", "DIR"}, 1, "cannot read"},
        {"a script saved with a byte-order mark", "\xEF\xBB\xBFwait 0.5\nstate\n", {}, 0, ""},
        {"an unknown option", "state\n", {"--speed", "2", "-"}, 1, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> options = c.options;
        for (std::string& option : options) {
            option = option == "STORE" ? StorePath()
                     : option == "DIR" ? dir.Path().string()
                                       : option;
        }
        const Outcome outcome = options.empty() ? Play(c.script) : Run(c.script, options);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // A bad line is refused before anything runs: no state line, no store.
    EXPECT_FALSE(std::filesystem::exists(dir / "untouched.sqlite3"));
    // The valid state line comes first on purpose of the check: if lines ran as they were parsed,
    // it would already have printed something.
    const Outcome refused =
        Run("state\nwait x\n", {"--store", (dir / "untouched.sqlite3").string(), "-"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "untouched.sqlite3"));
}

TEST_F(ScriptCommandTest, TheLeaderboardIsSetUpFromTheEnvironmentWithoutShowingTheKey) {
    const std::string key = "Zq4-tY8pLm2vXc9RbN1sKd7FhJ3wGe5UaQo";
    const Outcome unset = Play("state\n");
    EXPECT_EQ(unset.status, 0) << unset.err;
    EXPECT_NE(unset.err.find("Leaderboard: not set up"), std::string::npos) << unset.err;

    const Outcome set = Run(
        "state\n", {"--store", StorePath(), "-"},
        {"SEVENFOLD_LEADERBOARD_URL=http://127.0.0.1:9/api", "SEVENFOLD_LEADERBOARD_KEY=" + key});
    EXPECT_EQ(set.status, 0) << set.err;
    // The key above is 35 characters long, which is the count expected here, so changing one means
    // changing the other.
    EXPECT_NE(set.err.find("Leaderboard: http://127.0.0.1:9/api, key set (35 characters)"),
              std::string::npos)
        << set.err;
    EXPECT_EQ(set.err.find(key), std::string::npos);
    EXPECT_EQ(set.out.find(key), std::string::npos);
}

TEST_F(ScriptCommandTest, AScriptRegistersSeesTheListAndRenamesAgainstTheRealService) {
    // The service has to outlive the call to Run, because the program connects to it while the
    // script plays.
    test::LeaderboardService service;
    const std::string rows = "Leaderboard/LeaderboardPanel/LeaderboardScroll/LeaderboardRows";
    // The until lines hold the script back until the named panel or the leaderboard reaches the
    // given state, so that the next line does not act on an interface still waiting for the
    // service.
    const Outcome played =
        Run("type NickNameInput Zoë Ann\n"
            "tap LoginConfirm\n"
            "until LoginPanel hidden\n"
            "tap LeaderboardButton\n"
            "until LeaderboardPanel shown\n"
            "text LeaderboardRows/Row0/Name\n"
            "tap ChangeNameOpen\n"
            "type ChangeNameInput Zed\n"
            "tap ChangeNameConfirm\n"
            "until Leaderboard idle\n"
            "text LeaderboardRows/Row0/Name\n"
            "tap LeaderboardClose\n"
            "text BestPlayer\n",
            {"--store", StorePath(), "--seed", "3", "-"},
            {"SEVENFOLD_LEADERBOARD_URL=" + service.BaseUrl(),
             std::string("SEVENFOLD_LEADERBOARD_KEY=") + test::kServiceKey});
    ASSERT_EQ(played.status, 0) << played.err << service.Log();
    // The text command takes the tail of a path and prints the full one. Its three uses give three
    // lines: the name as registered, the name after the change, and the best player.
    EXPECT_EQ(played.out,
              R"({"path":")" + rows +
                  R"(/Row0/Name","shown":true,"text":"Zoë Ann"})"
                  "\n" +
                  R"({"path":")" + rows +
                  R"(/Row0/Name","shown":true,"text":"Zed"})"
                  "\n" +
                  R"({"path":"Background/BestPlayer","shown":true,"text":"BEST PLAYER\nZed"})"
                  "\n");
}

TEST_F(ScriptCommandTest, ADropOnALockedGameFailsNamingItsLine) {
    {
        // The inner scope destroys this store object before the program opens the same file. The
        // saved id makes the program start in the game Tall.
        SqliteStore store(StorePath());
        store.SetString("UserProgress", R"({"currentGameId":"Tall"})");
    }
    const Outcome outcome = Play("state\ndrop 0 0\nstate\n");
    // This drop parses but fails while running, hence status 1 rather than the 2 of a line that
    // cannot be parsed. The first state has been printed by then, and the last line never runs.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("line 2: the piece cannot be picked up"), std::string::npos)
        << outcome.err;
    const auto states = States(outcome.out);
    ASSERT_EQ(states.size(), 1u) << "the lines before the failing one ran";
    EXPECT_EQ(states[0]["gameId"], "Tall");
    EXPECT_EQ(states[0]["columns"], 5);
    EXPECT_EQ(states[0]["rows"], 7);
}

}  // namespace
}  // namespace sevenfold
