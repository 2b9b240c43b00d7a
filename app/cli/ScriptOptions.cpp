/*
 * Turns the command-line words into script options in one pass from left to right. Each word is
 * taken as a flag, the script file, or an option whose value follows "=" or is the next word. The
 * first unusable word ends the pass with an error and default options. When an option is repeated,
 * the later value replaces the earlier one.
 */
#include "app/cli/ScriptOptions.hpp"

#include <charconv>
#include <cmath>

namespace sevenfold {
namespace {

ParsedScriptOptions Fail(std::string error) {
    return {{}, std::move(error)};
}

}  // namespace

ParsedScriptOptions ParseScriptOptions(std::span<const std::string_view> args) {
    ParsedScriptOptions parsed;
    ScriptOptions& options = parsed.options;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            // Returns before the check for a missing file, so asking for help needs no script.
            options.help = true;
            return parsed;
        }
        if (arg == "--preview") {
            options.preview = true;
            continue;
        }
        // A lone "-" is a file name here (standard input); other words that begin with a dash go
        // on to the option checks.
        if (arg == "-" || !arg.starts_with("-")) {
            if (haveFile) {
                return Fail("only one script file may be given (got \"" + options.file +
                            "\" and \"" + std::string(arg) + "\")");
            }
            options.file = std::string(arg);
            haveFile = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Splits at the first "=" only, so --store=a=b gives the path "a=b".
        if (const auto equals = arg.find('='); equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (name != "--store" && name != "--seed" && name != "--frame-dt" && name != "--ads") {
            return Fail("unknown option \"" + std::string(arg) + "\"");
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                return Fail(std::string(name) + " needs a value");
            }
            // Steps i past the value, so that the loop does not read it again as a word of its
            // own.
            value = args[++i];
        }
        const char* first = value->data();
        const char* last = value->data() + value->size();
        if (name == "--store") {
            if (value->empty()) {
                return Fail("--store needs a path");
            }
            options.store = std::filesystem::path(std::string(*value));
        } else if (name == "--ads") {
            const auto mode = LocalAdProvider::ParseMode(*value);
            if (!mode) {
                return Fail("--ads needs ready, none or fail, got \"" + std::string(*value) + "\"");
            }
            options.ads = *mode;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            const auto [end, error] = std::from_chars(first, last, seed);
            // The number must fill the whole value: "12x" stops before last and fails, a minus
            // sign is not accepted for an unsigned type, and a number too large for 64 bits sets
            // error.
            if (value->empty() || error != std::errc() || end != last) {
                return Fail("--seed needs a whole number from 0 to 18446744073709551615, got \"" +
                            std::string(*value) + "\"");
            }
            options.seed = seed;
        } else {
            float seconds = 0;
            const auto [end, error] = std::from_chars(first, last, seconds);
            // from_chars also reads "nan" and "inf". NaN compares false with both bounds, so the
            // range tests alone would let it through.
            if (value->empty() || error != std::errc() || end != last || !std::isfinite(seconds) ||
                seconds <= 0 || seconds > 1) {
                return Fail("--frame-dt needs seconds above 0 and at most 1, got \"" +
                            std::string(*value) + "\"");
            }
            options.frameSeconds = seconds;
        }
    }
    if (!haveFile) {
        return Fail("no script file given (use - for standard input)");
    }
    return parsed;
}

}  // namespace sevenfold
