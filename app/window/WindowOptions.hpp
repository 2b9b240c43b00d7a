#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/LocalAdProvider.hpp"

namespace sevenfold {

// The options of `sevenfold` with no command: play in a window.
struct WindowOptions {
    // The store file; the default store path when absent.
    std::optional<std::filesystem::path> store;
    // Seed of the shared random generator; a fresh one when absent.
    std::optional<std::uint64_t> seed;
    // Write the window's image here after `frames` frames, then exit.
    std::optional<std::filesystem::path> screenshot;
    // Run this many frames, then exit (with --screenshot: 60 when not given).
    std::optional<int> frames;
    // Write every frame's timing here (for scripts/measure), one line a frame.
    std::optional<std::filesystem::path> frameLog;
    // The window's size in points; the default fits the display.
    int width = 0;
    int height = 0;
    // What the local advertising stand-ins do.
    AdMode ads = AdMode::Ready;
    bool help = false;
};

struct ParsedWindowOptions {
    WindowOptions options;
    // Set when the arguments are not usable: what is wrong, for the user.
    std::optional<std::string> error;
};

inline constexpr std::string_view kWindowUsage =
    "usage: sevenfold [--store PATH] [--seed N] [--size WxH] [--screenshot PNG] [--frames N]\n"
    "                 [--ads ready|none|fail]\n"
    "Plays the game in a window.\n"
    "  --store PATH       the store file (default: the player's store)\n"
    "  --seed N           seed of the random generator (default: a fresh seed, logged)\n"
    "  --size WxH         the window's size in points (default: fits the display)\n"
    "  --screenshot PNG   after the frames (default 60), write the window's image and exit\n"
    "  --frames N         run N frames, then exit\n"
    "  --frame-log PATH   write each frame's update and draw time (milliseconds)\n"
    "  --ads MODE         advertisements: ready (default), none (nothing ready), fail (videos\n"
    "                     play but earn nothing)\n";

// Parses the arguments of the window mode (everything after the program's name). Options may
// also be written --name=value; -h, --help and --help-window ask for the usage.
ParsedWindowOptions ParseWindowOptions(std::span<const std::string_view> args);

}  // namespace sevenfold
