/*
 * Turns the window mode's arguments into a WindowOptions, or into an error text for the user. One
 * pass splits each argument into a name and a value, checks the name, then reads the value by that
 * option's own rule. The first unusable argument ends the pass, and its error comes back with
 * default options, so nothing half read gets through. An option given twice keeps its last value.
 */
#include "app/window/WindowOptions.hpp"

#include <charconv>

namespace sevenfold {
namespace {

constexpr int kMostFrames = 1000000;
constexpr int kLargestSide = 16384;

ParsedWindowOptions Fail(std::string error) {
    return {{}, std::move(error)};
}

// Accepts text only when the whole of it is one number that Number can hold. from_chars takes no
// leading space or plus sign and stops at the first character that does not fit, so "60s" ends
// short of last and is refused; a number too large sets error.
template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    return !text.empty() && error == std::errc() && end == last;
}

}  // namespace

ParsedWindowOptions ParseWindowOptions(std::span<const std::string_view> args) {
    ParsedWindowOptions parsed;
    WindowOptions& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help wins at once: later arguments are not looked at, even unusable ones.
        if (arg == "-h" || arg == "--help" || arg == "--help-window") {
            options.help = true;
            return parsed;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        // Checked before a value is fetched, so a misspelt option is reported as unknown, not as
        // lacking a value.
        if (name != "--store" && name != "--seed" && name != "--screenshot" && name != "--frames" &&
            name != "--frame-log" && name != "--size" && name != "--ads") {
            return Fail("unknown option \"" + std::string(arg) + "\"");
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                return Fail(std::string(name) + " needs a value");
            }
            // Stepping i here keeps the loop from reading the value as an option of its own.
            value = args[++i];
        }
        const std::string text(*value);
        if (name == "--store" || name == "--screenshot" || name == "--frame-log") {
            if (text.empty()) {
                return Fail(std::string(name) + " needs a path");
            }
            (name == "--store"        ? options.store
             : name == "--screenshot" ? options.screenshot
                                      : options.frameLog) = std::filesystem::path(text);
        } else if (name == "--ads") {
            const auto mode = LocalAdProvider::ParseMode(*value);
            if (!mode) {
                return Fail("--ads needs ready, none or fail, got \"" + text + "\"");
            }
            options.ads = *mode;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!ReadNumber(*value, seed)) {
                return Fail("--seed needs a whole number from 0 to 18446744073709551615, got \"" +
                            text + "\"");
            }
            options.seed = seed;
        } else if (name == "--frames") {
            int frames = 0;
            if (!ReadNumber(*value, frames) || frames < 1 || frames > kMostFrames) {
                return Fail("--frames needs a whole number from 1 to " +
                            std::to_string(kMostFrames) + ", got \"" + text + "\"");
            }
            options.frames = frames;
        } else {
            // Split at the first x: "800x600x2" leaves "600x2" for the height, which ReadNumber
            // refuses.
            const auto x = value->find('x');
            int width = 0;
            int height = 0;
            if (x == std::string_view::npos || !ReadNumber(value->substr(0, x), width) ||
                !ReadNumber(value->substr(x + 1), height) || width < 1 || height < 1 ||
                width > kLargestSide || height > kLargestSide) {
                return Fail("--size needs WIDTHxHEIGHT in points (1 to " +
                            std::to_string(kLargestSide) + " each), got \"" + text + "\"");
            }
            options.width = width;
            options.height = height;
        }
    }
    // Done after the loop so that --frames may stand before or after --screenshot.
    if (options.screenshot && !options.frames) {
        options.frames = 60;
    }
    return parsed;
}

}  // namespace sevenfold
