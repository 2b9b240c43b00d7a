/*
 * Tests how the server's settings are read and how a database address is written to the log. Each
 * parsing test hands ParseCommandLine an argument list and a fake environment, so the variables of
 * the real process play no part, then looks at the settings, error or warning that come back.
 * Settings files are written to a temporary folder, and their permission bits matter as well as
 * their content. The log test needs neither files nor environment and compares plain strings.
 */
#include "server/CommandLine.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "server/OpenStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace sevenfold::server {
namespace {

// The map is captured by value, so the returned function stays usable after the argument is gone.
// A name that is not in the map gives nullopt, which differs from a variable set to an empty
// string.
Environment FakeEnvironment(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it != values.end() ? std::optional<std::string>(it->second) : std::nullopt;
    };
}

TEST(CommandLineTest, TheCommandLineBeatsTheEnvironmentWhichBeatsTheSettingsFile) {
    test::TempDir dir;
    const std::string file = (dir.path() / "leaderboard.json").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // parser finds the whole file.
    std::ofstream(file) << R"({"listen":"127.0.0.1:9000","database":"sqlite:/from/file",
        "key":"file-key-0123456789abcdef","pageSize":20,"gameTypes":[2,5],
        "rateLimitPerSecond":2.5,"trustedProxies":["10.0.0.1","10.0.0.2"]})";
    // Only the owner may read the file now, which the empty warning checked below depends on.
    chmod(file.c_str(), 0600);
    const CommandLine line =
        ParseCommandLine({"--config", file, "--database", "postgresql://db/leaderboard"},
                         FakeEnvironment({{"SEVENFOLD_LEADERBOARD_PAGE_SIZE", "30"},
                                          {"SEVENFOLD_LEADERBOARD_DATABASE", "sqlite:/from/env"}}));
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.warning, "");
    const ServerSettings& s = line.settings;
    EXPECT_EQ(s.listenHost, "127.0.0.1");
    EXPECT_EQ(s.listenPort, 9000);
    // The database is set in all three places and the command line wins. The page size is 20 in
    // the file and 30 in the environment, so 30 is expected; the listen address is in the file
    // alone and comes through unchanged.
    EXPECT_EQ(s.database, "postgresql://db/leaderboard");
    EXPECT_EQ(s.key, "file-key-0123456789abcdef");
    EXPECT_EQ(s.pageSize, 30);
    EXPECT_EQ(s.gameTypes, (std::vector<int>{2, 5}));
    EXPECT_EQ(s.rateLimitPerSecond, 2.5);
    EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));

    chmod(file.c_str(), 0644);
    EXPECT_NE(ParseCommandLine({"--config", file}, FakeEnvironment({})).warning.find("chmod 600"),
              std::string::npos)
        << "a key others may read is named";
}

TEST(CommandLineTest, BadSettingsAreNamed) {
    test::TempDir dir;
    const std::string file = (dir.path() / "bad.json").string();
    std::ofstream(file) << R"({"key":"k-0123456789abcdefgh","colour":"blue"})";
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--config", file}, "unknown setting \"colour\""},
        {{"--config", (dir.path() / "missing.json").string()}, "cannot read"},
        {{"--listen", "127.0.0.1:70000"}, "--listen"},
        {{"--listen"}, "--listen needs a value"},
    };
    // The environment supplies a key for each case, so the error has to come from the setting
    // under test and not from an absent key.
    for (const auto& [args, says] : cases) {
        const CommandLine line = ParseCommandLine(
            args, FakeEnvironment({{"SEVENFOLD_LEADERBOARD_KEY", "k-0123456789abcdefgh"}}));
        EXPECT_NE(line.error.find(says), std::string::npos) << line.error;
    }
    EXPECT_NE(
        ParseCommandLine({}, FakeEnvironment({{"SEVENFOLD_LEADERBOARD_KEY", "k-0123456789abcdefgh"},
                                              {"SEVENFOLD_LEADERBOARD_GAME_TYPES", "2,x"}}))
            .error.find("SEVENFOLD_LEADERBOARD_GAME_TYPES"),
        std::string::npos);
    EXPECT_EQ(ParseCommandLine({"export"}, FakeEnvironment({})).error, "") << "export needs no key";
}

// Only the password is replaced. In "lb:p@ss@db" the user part ends at the last "@", so the whole
// "p@ss" is hidden. An SQLite path holding ":" and "@" stays as it is, and so does a parameter
// whose name merely begins with "password".
TEST(CommandLineTest, TheLogShowsTheDatabaseWithoutItsPassword) {
    struct Case {
        const char* database;
        const char* shown;
    };
    const Case cases[] = {
        {"sqlite:/var/lib/a:b@c.sqlite3", "sqlite:/var/lib/a:b@c.sqlite3"},
        {"postgresql://lb@db/leaderboard", "postgresql://lb@db/leaderboard"},
        {"postgresql://lb:s3cret@db:5432/leaderboard", "postgresql://lb:***@db:5432/leaderboard"},
        {"postgresql://lb:p@ss@db/lb", "postgresql://lb:***@db/lb"},
        {"postgresql:///lb?host=/run&user=lb&password=s3cret",
         "postgresql:///lb?host=/run&user=lb&password=***"},
        {"postgresql://db/lb?password=s3cret&sslmode=require",
         "postgresql://db/lb?password=***&sslmode=require"},
        {"postgresql://db/lb?host=/run/me@home&passwordless=1",
         "postgresql://db/lb?host=/run/me@home&passwordless=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatabaseForLog(c.database), c.shown) << c.database;
    }
}

}  // namespace
}  // namespace sevenfold::server
