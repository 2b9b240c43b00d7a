#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/LeaderboardSettings.hpp"

namespace sevenfold {

// Reads the leaderboard's deployment settings.
//
// Implemented: the file $XDG_CONFIG_HOME/sevenfold/leaderboard.json (when that variable holds
// an absolute path, else ~/.config/sevenfold/leaderboard.json), a JSON object
// {"url": "https://…/api", "key": "…"} (other keys ignored, at most 64 KiB); the environment
// variables SEVENFOLD_LEADERBOARD_URL and SEVENFOLD_LEADERBOARD_KEY, each overriding the
// file's value when set and not empty (with both set the file is not read). The address must
// be one the HTTP client sends to (https, or http to this machine) with no user name or
// password in it (it is logged); a final "/" is dropped.
// The key must be 1 to 256 printable ASCII characters without spaces. Anything missing or
// unusable leaves the leaderboard "not set up", with one log line saying why, never the key.
// Missing: watching the file for changes while the game runs.
//
// Main thread only. Nothing is thrown.
class LeaderboardSettingsFile {
public:
    static constexpr const char* kUrlVariable = "SEVENFOLD_LEADERBOARD_URL";
    static constexpr const char* kKeyVariable = "SEVENFOLD_LEADERBOARD_KEY";

    // The value of an environment variable, or nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static Environment ProcessEnvironment();

    struct Result {
        LeaderboardSettings settings;  // not set up unless both parts are usable
        // For the log: where the settings came from, or why they are not set up.
        std::string description;
        bool problem = false;  // something was given but unusable (worth a warning)
    };

    // The file's place under this environment; nothing without a usable home folder.
    static std::optional<std::filesystem::path> DefaultPath(const Environment& environment);

    static Result Read(const Environment& environment);
    // Read, with its one log line.
    static LeaderboardSettings Load(const Environment& environment = ProcessEnvironment());
};

}  // namespace sevenfold
