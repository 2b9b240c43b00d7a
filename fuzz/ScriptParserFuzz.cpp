// Parses arbitrary text as a `sevenfold script`. Checks: nothing escapes; every command is in
// range (turns 0 to 3, waits 0 to 3600 s, finite points) and carries the number of the line it
// came from, in increasing order; each line means the same alone as in the whole text; an
// error names a later line than every command, shows it printable, and the text before that
// line parses cleanly to the same commands; commands written back as script text parse to
// themselves.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/ScriptParser.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace sevenfold {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Number(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The script line that means this command.
std::string Write(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Drop:
            return "drop " + std::to_string(command.cell.x) + " " + std::to_string(command.cell.y) +
                   " " + std::to_string(command.turns);
        case Kind::Wait:
            return "wait " + Number(command.seconds);
        case Kind::Press:
        case Kind::Drag:
        case Kind::Release: {
            const char* name = command.kind == Kind::Press  ? "press"
                               : command.kind == Kind::Drag ? "drag"
                                                            : "release";
            return std::string(name) + " " + Number(command.point.x) + " " +
                   Number(command.point.y);
        }
        case Kind::State:
            return "state";
        case Kind::Net:
            return command.networkUp ? "net up" : "net down";
        case Kind::Tap:
            return "tap " + command.name;
        case Kind::TapCell:
            return "tap-cell " + std::to_string(command.cell.x) + " " +
                   std::to_string(command.cell.y);
        case Kind::Type:
            return "type " + command.name + " " + command.text;
        case Kind::Ads:
            return command.adMode == AdMode::Ready  ? "ads ready"
                   : command.adMode == AdMode::None ? "ads none"
                                                    : "ads fail";
        case Kind::Screen:
            return "screen";
        case Kind::Until:
            return "until " + command.name +
                   (command.idle    ? " idle"
                    : command.shown ? " shown"
                                    : " hidden");
        case Kind::Print:
            return "text " + command.name;
    }
    return "";
}

void CheckInRange(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Drop:
            FUZZ_CHECK(command.turns >= 0 && command.turns <= kScriptMaxTurns);
            break;
        case Kind::Wait:
            FUZZ_CHECK(std::isfinite(command.seconds));
            FUZZ_CHECK(command.seconds >= 0 && command.seconds <= kScriptMaxWaitSeconds);
            break;
        case Kind::Press:
        case Kind::Drag:
        case Kind::Release:
            FUZZ_CHECK(std::isfinite(command.point.x) && std::isfinite(command.point.y));
            break;
        case Kind::TapCell:
            FUZZ_CHECK(command.cell.x >= 0 && command.cell.y >= 0);
            FUZZ_CHECK(command.cell.x < kScriptMaxCell && command.cell.y < kScriptMaxCell);
            break;
        case Kind::Tap:
        case Kind::Type:
        case Kind::Until:
        case Kind::Print:
            FUZZ_CHECK(!command.name.empty());
            break;
        case Kind::State:
        case Kind::Net:
        case Kind::Ads:
        case Kind::Screen:
            break;
    }
}

bool SameMeaning(ScriptCommand a, ScriptCommand b) {
    a.line = b.line = 0;
    return a == b;
}

// One line parsed on its own as it is read within the script: a byte-order mark is skipped
// only at the very start of a script, so a later line keeps one.
ParsedScript Alone(const std::vector<std::string_view>& lines, int line) {
    const std::string_view text = lines[static_cast<std::size_t>(line) - 1];
    return line == 1 ? ParseScript(text) : ParseScript("\n" + std::string(text));
}

}  // namespace
}  // namespace sevenfold

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sevenfold;
    const std::string_view text = fuzz::AsText(data, size);
    const ParsedScript script = ParseScript(text);
    const std::vector<std::string_view> lines = Lines(text);

    int previousLine = 0;
    std::string rewritten;
    for (const ScriptCommand& command : script.commands) {
        FUZZ_CHECK(command.line > previousLine);
        FUZZ_CHECK(command.line <= static_cast<int>(lines.size()));
        previousLine = command.line;
        CheckInRange(command);

        const ParsedScript alone = Alone(lines, command.line);
        FUZZ_CHECK(!alone.error && alone.commands.size() == 1);
        FUZZ_CHECK(SameMeaning(alone.commands[0], command));
        rewritten += Write(command) + "\n";
    }

    if (script.error) {
        const ScriptError& error = *script.error;
        FUZZ_CHECK(error.line > previousLine && error.line <= static_cast<int>(lines.size()));
        FUZZ_CHECK(!error.reason.empty());
        for (char c : error.text) {
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
        }
        // Every byte shows as at most four ("\x1f"), and a long line is cut with "...".
        FUZZ_CHECK(error.text.size() <= 4 * 120 + 3);
        FUZZ_CHECK(error.Describe().starts_with("line " + std::to_string(error.line) + ": \""));
        FUZZ_CHECK(Alone(lines, error.line).error.has_value());

        const std::size_t before =
            static_cast<std::size_t>(lines[error.line - 1].data() - text.data());
        const ParsedScript head = ParseScript(text.substr(0, before));
        FUZZ_CHECK(!head.error);
        FUZZ_CHECK(head.commands == script.commands);
    }

    const ParsedScript again = ParseScript(rewritten);
    FUZZ_CHECK(!again.error);
    FUZZ_CHECK(again.commands.size() == script.commands.size());
    for (std::size_t i = 0; i < again.commands.size(); ++i) {
        FUZZ_CHECK(again.commands[i].line == static_cast<int>(i) + 1);
        FUZZ_CHECK(SameMeaning(again.commands[i], script.commands[i]));
    }
    return 0;
}
