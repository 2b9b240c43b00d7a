/*
 * Picks between window mode, the script runner and the simulation by the first argument. The two
 * commands parse their own arguments first, and Run then gives the exit status. Help goes to
 * standard output with status 0, a usage error to standard error with status 1.
 */
#include "app/cli/CommandLine.hpp"

#include <iostream>

#include "app/cli/ScriptOptions.hpp"
#include "app/cli/ScriptRunner.hpp"
#include "app/cli/SimulateOptions.hpp"
#include "app/cli/Simulation.hpp"
#include "app/window/WindowMode.hpp"

namespace sevenfold {
namespace {

constexpr std::string_view kUsage =
    "usage: sevenfold [OPTIONS]     play in a window (sevenfold --help-window)\n"
    "       sevenfold COMMAND [ARGS]\n"
    "commands:\n"
    "  script     play the game screen headless from a script (sevenfold script --help)\n"
    "  simulate   a bot plays many games headless and sums them up (sevenfold simulate --help)\n";

}  // namespace

int RunCommandLine(std::span<const std::string_view> args) {
    // No arguments, or a first one that starts with two dashes, means play; --help-window goes
    // there too, and only --help itself is kept back. The empty test comes first because front()
    // needs an element.
    if (args.empty() || (args.front().starts_with("--") && args.front() != "--help")) {
        return RunWindowMode(args);
    }
    const std::string_view command = args.front();
    if (command == "-h" || command == "--help" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "script") {
        const ParsedScriptOptions parsed = ParseScriptOptions(args.subspan(1));
        // Help wins over a parse error, so it is looked at first.
        if (parsed.options.help) {
            std::cout << kScriptUsage;
            return 0;
        }
        if (parsed.error) {
            std::cerr << "sevenfold script: " << *parsed.error << "\n" << kScriptUsage;
            return 1;
        }
        return ScriptRunner(parsed.options).Run();
    }
    if (command == "simulate") {
        const ParsedSimulateOptions parsed = ParseSimulateOptions(args.subspan(1));
        if (parsed.options.help) {
            std::cout << kSimulateUsage;
            return 0;
        }
        if (parsed.error) {
            std::cerr << "sevenfold simulate: " << *parsed.error << "\n" << kSimulateUsage;
            return 1;
        }
        return Simulation(parsed.options).Run();
    }
    std::cerr << "sevenfold: unknown command \"" << command << "\"\n" << kUsage;
    return 1;
}

}  // namespace sevenfold
