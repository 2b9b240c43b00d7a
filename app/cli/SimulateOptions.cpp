/*
 * Turns the argument list into SimulateOptions or a single message for the user.
 * ParseSimulateOptions splits each argument into a name and a value and refuses unknown names,
 * then Apply checks the value and stores it. The first error ends the parse, and an option given
 * twice keeps its last value.
 */
#include "app/cli/SimulateOptions.hpp"

#include <charconv>

namespace sevenfold {
namespace {

// Accepts the text only if the number uses all of it: "12x" stops at the x, so end differs from
// last. from_chars skips no spaces and takes no plus sign, and a number too large for the type
// comes back as an error.
template <typename Number>
bool ReadWhole(std::string_view text, Number& value) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return !text.empty() && error == std::errc() && end == last;
}

// Stores one option's value; the error for the user when the value is not usable.
std::optional<std::string> Apply(std::string_view name, std::string_view value,
                                 SimulateOptions& options) {
    const auto quoted = [&] { return " (got \"" + std::string(value) + "\")"; };
    if (name == "--games") {
        int games = 0;
        // A negative number parses as an int and is refused here by the range. The message spells
        // the limit out, so it has to change together with kSimulateMaxGames.
        if (!ReadWhole(value, games) || games < 1 || games > kSimulateMaxGames) {
            return "--games needs a whole number from 1 to 100000000" + quoted();
        }
        options.games = games;
    } else if (name == "--seed") {
        std::uint64_t seed = 0;
        if (!ReadWhole(value, seed)) {
            return "--seed needs a whole number from 0 to 18446744073709551615" + quoted();
        }
        options.seed = seed;
    } else if (name == "--preset") {
        if (value.empty()) {
            return std::string("--preset needs a game name");
        }
        options.preset = std::string(value);
    } else if (name == "--policy") {
        const auto kind = AutoplayPolicy::KindNamed(value);
        if (!kind) {
            return "--policy needs random or greedy" + quoted();
        }
        options.policy = *kind;
    } else {
        // This branch is --store only because the caller lets five names through; a name added
        // there also needs its own branch above, or its value would be stored as the path.
        if (value.empty()) {
            return std::string("--store needs a path");
        }
        options.store = std::filesystem::path(std::string(value));
    }
    return std::nullopt;
}

}  // namespace

ParsedSimulateOptions ParseSimulateOptions(std::span<const std::string_view> args) {
    ParsedSimulateOptions parsed;
    const auto fail = [&](std::string error) {
        return ParsedSimulateOptions{{}, std::move(error)};
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help returns at once, so it needs no --games, but an error in an earlier argument still
        // wins.
        if (arg == "-h" || arg == "--help") {
            parsed.options.help = true;
            return parsed;
        }
        const std::size_t equals = arg.find('=');
        // Without an equals sign, find gives npos and the name is the whole argument; "--seed=7"
        // gives "--seed" and later the value "7".
        const std::string_view name = arg.substr(0, equals);
        if (name != "--games" && name != "--seed" && name != "--preset" && name != "--policy" &&
            name != "--store") {
            return fail("unknown argument \"" + std::string(arg) + "\"");
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value whatever it looks like: "--games --help"
            // fails as a bad number and shows no help.
            value = args[++i];
        } else {
            return fail(std::string(name) + " needs a value");
        }
        if (auto error = Apply(name, value, parsed.options)) {
            return fail(std::move(*error));
        }
    }
    // Apply refuses anything below 1, so 0 here means that --games was not given.
    if (parsed.options.games == 0) {
        return fail("--games N is needed: how many games to play");
    }
    return parsed;
}

}  // namespace sevenfold
