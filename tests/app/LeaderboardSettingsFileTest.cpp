#include "app/backends/LeaderboardSettingsFile.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// 35 characters, as the service hands out.
const std::string kKey = "Zq4-tY8pLm2vXc9RbN1sKd7FhJ3wGe5UaQo";
const std::string kOtherKey = "env-key-0123456789abcdefghijklmnopq";

struct Case {
    const char* name;
    std::optional<std::string> file;  // the file's text; nothing for no file
    std::map<std::string, std::string> environment;
    LeaderboardSettings expected;  // empty: not set up
    bool problem = false;
};

TEST(LeaderboardSettingsFile, ReadsTheFileWithTheEnvironmentOverridingIt) {
    const std::string file = R"({"url": "http://127.0.0.1:8080/api", "key": ")" + kKey + "\"}";
    const std::vector<Case> cases = {
        {"the file alone", file, {}, {"http://127.0.0.1:8080/api", kKey}},
        {"no file and no variables", std::nullopt, {}, {}},
        {"the address from the environment",
         file,
         {{"SEVENFOLD_LEADERBOARD_URL", "https://scores.example.org/api/"}},
         {"https://scores.example.org/api", kKey}},
        {"the key from the environment",
         file,
         {{"SEVENFOLD_LEADERBOARD_KEY", kOtherKey}},
         {"http://127.0.0.1:8080/api", kOtherKey}},
        {"both from the environment, a broken file unread",
         "{broken",
         {{"SEVENFOLD_LEADERBOARD_URL", "https://scores.example.org/api"},
          {"SEVENFOLD_LEADERBOARD_KEY", kOtherKey}},
         {"https://scores.example.org/api", kOtherKey}},
        {"an empty variable counts as unset",
         file,
         {{"SEVENFOLD_LEADERBOARD_KEY", ""}},
         {"http://127.0.0.1:8080/api", kKey}},
        {"other keys are ignored",
         R"({"url":"https://s.example.org/api","key":")" + kKey + R"(","port":8080})",
         {},
         {"https://s.example.org/api", kKey}},
        {"not JSON", "url=https://s.example.org/api", {}, {}, true},
        {"a JSON array", "[]", {}, {}, true},
        {"a key that is a number", R"({"url":"https://s.example.org/api","key":35})", {}, {}, true},
        {"no key", R"({"url":"https://s.example.org/api"})", {}, {}, true},
        {"no address", R"({"key":")" + kKey + "\"}", {}, {}, true},
        {"plain http away from this machine",
         R"({"url":"http://s.example.org/api","key":")" + kKey + "\"}",
         {},
         {},
         true},
        {"a key with a space",
         R"({"url":"https://s.example.org/api","key":"two words"})",
         {},
         {},
         true},
        {"a key with a line break",
         R"({"url":"https://s.example.org/api","key":"a\r\nX-Other: 1"})",
         {},
         {},
         true},
        {"an empty file", "", {}, {}, true},
        {"a password in the address",
         R"({"url":"https://ada:hunter2@s.example.org/api","key":")" + kKey + "\"}",
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir config;
        if (c.file) {
            std::filesystem::create_directories(config / "sevenfold");
            std::ofstream(config / "sevenfold" / "leaderboard.json", std::ios::binary) << *c.file;
        }
        std::map<std::string, std::string> variables = c.environment;
        variables["XDG_CONFIG_HOME"] = config.Path().string();
        const auto environment = [&variables](const char* name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            return it == variables.end() ? std::nullopt : std::optional(it->second);
        };
        std::vector<std::string> lines;
        const Log::Sink previous =
            Log::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
        const LeaderboardSettings settings = LeaderboardSettingsFile::Load(environment);
        Log::SetSink(previous);

        EXPECT_EQ(settings, c.expected);
        EXPECT_EQ(LeaderboardSettingsFile::Read(environment).problem, c.problem);
        ASSERT_EQ(lines.size(), 1u) << "one line says how the leaderboard is set up";
        EXPECT_EQ(lines[0].find(kKey), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find(kOtherKey), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("hunter2"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(settings.IsSetUp() ? "key set" : "not set up"), std::string::npos)
            << lines[0];
    }
}

TEST(LeaderboardSettingsFile, TheFileLivesInTheUsersConfigurationFolder) {
    std::map<std::string, std::string> variables = {{"HOME", "/home/ada"}};
    const auto environment = [&variables](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional(it->second);
    };
    EXPECT_EQ(LeaderboardSettingsFile::DefaultPath(environment),
              "/home/ada/.config/sevenfold/leaderboard.json");
    variables["XDG_CONFIG_HOME"] = "relative/folder";
    EXPECT_EQ(LeaderboardSettingsFile::DefaultPath(environment),
              "/home/ada/.config/sevenfold/leaderboard.json");
    variables["XDG_CONFIG_HOME"] = "/etc/xdg-ada";
    EXPECT_EQ(LeaderboardSettingsFile::DefaultPath(environment),
              "/etc/xdg-ada/sevenfold/leaderboard.json");
    variables.clear();
    EXPECT_EQ(LeaderboardSettingsFile::DefaultPath(environment), std::nullopt);
}

TEST(LeaderboardSettings, PrintsWithoutTheKey) {
    const LeaderboardSettings settings{"https://s.example.org/api", kKey};
    std::ostringstream printed;
    printed << settings;
    EXPECT_EQ(printed.str(), "https://s.example.org/api, key set (35 characters)");
    EXPECT_EQ(::testing::PrintToString(settings), printed.str());
    EXPECT_EQ(LeaderboardSettings{}.Redacted(), "not set up");
    EXPECT_EQ((LeaderboardSettings{"", kKey}.Redacted()), "not set up (key set, no address)");
}

}  // namespace
}  // namespace sevenfold
