#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/LocalAdProvider.hpp"

namespace sevenfold {

// The options of `sevenfold script [--store PATH] [--seed N] [--frame-dt S] FILE|-`.
struct ScriptOptions {
    // The store file; the default store path when absent.
    std::optional<std::filesystem::path> store;
    // Seed of the shared random generator; a fresh one when absent.
    std::optional<std::uint64_t> seed;
    // Real seconds per frame, above 0 and at most 1.
    float frameSeconds = 1.0f / 60.0f;
    // What the local advertising stand-ins do at the start (`ads` changes it).
    AdMode ads = AdMode::Ready;
    // Show the one-time preview as the store says (else the script starts with it seen).
    bool preview = false;
    // The script file, or "-" for standard input.
    std::string file;
    bool help = false;
};

struct ParsedScriptOptions {
    ScriptOptions options;
    // Set when the arguments are not usable: what is wrong, for the user.
    std::optional<std::string> error;
};

inline constexpr std::string_view kScriptUsage =
    "usage: sevenfold script [--store PATH] [--seed N] [--frame-dt S] [--ads MODE] [--preview]\n"
    "                        FILE|-\n"
    "Plays the game screen headless from a script (FILE, or standard input for -).\n"
    "  --store PATH    the store file (default: the player's store)\n"
    "  --seed N        seed of the random generator (default: a fresh seed, logged)\n"
    "  --frame-dt S    real seconds per frame, above 0 and at most 1 (default 1/60)\n"
    "  --ads MODE      advertisements: ready (default), none, fail (videos earn nothing)\n"
    "  --preview       show the one-time how-to-play screen when the store has not seen it\n"
    "Script lines: drop X Y [R] | wait S | press X Y | drag X Y | release X Y | state |\n"
    "              net up|down | tap NAME | tap-cell X Y | type NAME TEXT | ads MODE | screen\n";

// Parses the arguments that follow "script". Options may also be written --name=value.
ParsedScriptOptions ParseScriptOptions(std::span<const std::string_view> args);

}  // namespace sevenfold
