#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/AutoplayPolicy.hpp"

namespace sevenfold {

// The options of `sevenfold simulate --games N [--seed S] [--preset NAME]
// [--policy random|greedy] [--store PATH]`.
struct SimulateOptions {
    // Games to play to their end; at least 1.
    int games = 0;
    // Seed of the shared random generator; a fresh one (reported) when absent.
    std::optional<std::uint64_t> seed;
    // The game preset to play; when empty, the store's current game (else the first game).
    std::string preset;
    AutoplayPolicy::Kind policy = AutoplayPolicy::Kind::Greedy;
    // The store file; a temporary store, removed afterwards, when absent.
    std::optional<std::filesystem::path> store;
    bool help = false;
};

struct ParsedSimulateOptions {
    SimulateOptions options;
    // Set when the arguments are not usable: what is wrong, for the user.
    std::optional<std::string> error;
};

inline constexpr int kSimulateMaxGames = 100'000'000;

inline constexpr std::string_view kSimulateUsage =
    "usage: sevenfold simulate --games N [--seed S] [--preset NAME] [--policy random|greedy]\n"
    "                          [--store PATH]\n"
    "Plays N games headless with a bot and prints a JSON summary on standard output.\n"
    "  --games N        games to play to their end (1 to 100000000)\n"
    "  --seed S         seed of the random generator (default: a fresh seed, reported)\n"
    "  --preset NAME    the game to play (default: the store's current game, else the first)\n"
    "  --policy P       random: any fitting drop; greedy (default): the drop that merges most\n"
    "  --store PATH     play on this store file (default: a temporary store, removed after)\n";

// Parses the arguments that follow "simulate". Options may also be written --name=value.
ParsedSimulateOptions ParseSimulateOptions(std::span<const std::string_view> args);

}  // namespace sevenfold
