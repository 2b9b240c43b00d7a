#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerSettings.hpp"

namespace sevenfold::server {

// What the command line asks for, with the settings it resolves to.
struct CommandLine {
    enum class Command { Serve, Export, Help };
    Command command = Command::Serve;
    ServerSettings settings;
    std::string error;    // non-empty: the command line or a setting is wrong; nothing is run
    std::string warning;  // e.g. a settings file holding the key that others can read
};

// The environment as the loader sees it (nothing for an unset variable).
using Environment = std::function<std::optional<std::string>(const std::string&)>;
Environment ProcessEnvironment();

// Parses `sevenfold-leaderboard [export] [--listen ADDR:PORT] [--database URL] [--config FILE]
// [--dev] [--help]`: defaults, then the settings file (--config or SEVENFOLD_LEADERBOARD_CONFIG),
// then the SEVENFOLD_LEADERBOARD_* variables, then the options. Serving needs a key, except
// with --dev, which takes it from the game's settings file and listens on loopback only.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const Environment& env);

// The text of --help.
std::string HelpText();

}  // namespace sevenfold::server
