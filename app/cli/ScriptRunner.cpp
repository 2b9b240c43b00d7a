/*
 * Plays a script on a headless game screen in stages, each of which must succeed before the next
 * one starts. ReadScript turns the file or standard input into one string, ParseScript turns that
 * into commands, and Run builds the devices, the boot, the runner and the player as locals. The
 * boot and the player are handed addresses of earlier locals, so the declaration order in Run is
 * also the lifetime order: destruction runs in reverse and takes the borrowers down first.
 */
#include "app/cli/ScriptRunner.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "app/backends/ContentLocation.hpp"
#include "app/backends/NetworkServices.hpp"
#include "app/backends/SqliteStore.hpp"
#include "app/cli/ScriptParser.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/Log.hpp"
#include "platform/RND.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"
#include "shell/ScriptPlayer.hpp"

namespace sevenfold {
namespace {

std::optional<std::string> ReadScript(const std::string& file) {
    std::stringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    // A folder opens as a stream that reads nothing, which would run an empty script.
    std::error_code error;
    // The overload with an error code gives false for a missing or unreachable path instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file inserts no characters, which sets failbit on text but not badbit on in; str()
    // then gives an empty string, so the caller gets an empty script and not nullopt.
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

int ScriptRunner::Run() {
    const std::string source = options_.file == "-" ? "standard input" : options_.file;
    const std::optional<std::string> text = ReadScript(options_.file);
    if (!text) {
        Log::Error("sevenfold script: cannot read " + source + " (not a readable regular file)");
        return kExitFailure;
    }
    const ParsedScript script = ParseScript(*text);
    if (script.error) {
        Log::Error("sevenfold script: " + source + ": " + script.error->Describe());
        return kExitBadLine;
    }

    SqliteStore store(options_.store.value_or(SqliteStore::DefaultPath()));
    NetworkServices network;
    // The seed is settled and logged before the boot, so a run that drew a fresh one can be
    // repeated by passing the logged number.
    const std::uint64_t seed = options_.seed.value_or(RND::FreshSeed());
    RND::Seed(seed);
    Log::Info("sevenfold script: store " + store.Path().string() + ", seed " +
              std::to_string(seed));

    LocalAdProvider ads(options_.ads);
    const GameBoot boot({.devices = {.store = &store,
                                     .http = &network.Http(),
                                     .ads = &ads,
                                     .network = &network.Network(),
                                     .leaderboard = &network.Leaderboard()},
                         .contentRoot = FindContentRoot(),
                         .showPreview = options_.preview});
    if (!boot.IsClean()) {
        Log::Error("sevenfold script: the content has problems (above); fix them first");
        return kExitFailure;
    }

    HeadlessRunner runner(options_.frameSeconds);
    boot.RegisterScreens(runner.GetEngine());
    runner.Load(GameScreen::kName);

    ScriptPlayer player(runner, &network.Network(), &ads);
    for (const ScriptCommand& command : script.commands) {
        std::string output;
        const std::optional<std::string> failure = player.Run(command, output);
        // Printed before the failure is looked at, so text from a command that then failed is
        // still shown; the flush puts it out ahead of the error line, which goes to another
        // stream.
        std::cout << output << std::flush;
        if (failure) {
            Log::Error("sevenfold script: " + source + ": line " + std::to_string(command.line) +
                       ": " + *failure);
            return kExitFailure;
        }
    }
    return kExitOk;
}

}  // namespace sevenfold
