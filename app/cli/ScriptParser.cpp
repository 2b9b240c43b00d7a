/*
 * Reads a script line by line and stops at the first line that is not a command. ParseScript cuts
 * out a line, drops its comment and splits the rest with Words; ParseLine then picks the command
 * by the first word and checks its arguments, with helpers for the longer forms. The outcome holds
 * either a command, which gets its line number and joins the list, or a reason, which becomes the
 * script's error. The words are views into the script text, and a command copies the names and
 * text it keeps.
 */
#include "app/cli/ScriptParser.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sevenfold {
namespace {

constexpr std::size_t kMaxShownLength = 120;

// Makes a script line fit to show in an error message. The cut counts bytes of the source before
// escaping, so a line with many control characters can come out longer than kMaxShownLength: a
// byte 0x1b alone becomes the four characters "\x1b".
std::string Printable(std::string_view line) {
    std::string shown;
    for (char c : line.substr(0, kMaxShownLength)) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned they stay above 0x20 and UTF-8 text is shown as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    if (line.size() > kMaxShownLength) {
        shown += "...";
    }
    return shown;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Names and typed text hold no control characters (a stray carriage return would not survive
// the script being saved again, and no element or player's name has one).
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Splits at runs of spaces and tabs, and gives no empty words. The results point into `line`,
// which TextAfter relies on to find a word's place again. Other control characters stay inside the
// words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Accepts a word only when the number takes up all of it: "-3" is read, while "3x", "1.5" and "+3"
// give nothing, as does a value that does not fit an int.
std::optional<int> ToInt(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ToFloat(std::string_view word) {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars takes "inf" and "nan" as numbers, so they have to be turned away here. Exponents
    // such as "1e3" are accepted.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The command of one line with its words, or the reason it is not one.
struct LineOutcome {
    std::optional<ScriptCommand> command;
    std::string reason;
};

LineOutcome Fail(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

LineOutcome ParseDrop(const std::vector<std::string_view>& words) {
    if (words.size() != 3 && words.size() != 4) {
        return Fail("drop needs X Y [R]");
    }
    const auto x = ToInt(words[1]);
    const auto y = ToInt(words[2]);
    // Both ends are allowed, -1000 and 1000. The message below spells these limits out, so it has
    // to change along with kScriptMaxCell.
    const auto onBoardScale = [](int v) { return v >= -kScriptMaxCell && v <= kScriptMaxCell; };
    // The tests for a missing value come first, because the range tests read through the
    // optionals.
    if (!x || !y || !onBoardScale(*x) || !onBoardScale(*y)) {
        return Fail("drop: X and Y must be whole numbers from -1000 to 1000 (a board cell)");
    }
    ScriptCommand command{.kind = ScriptCommand::Kind::Drop, .cell = {*x, *y}};
    if (words.size() == 4) {
        const auto turns = ToInt(words[3]);
        if (!turns || *turns < 0 || *turns > kScriptMaxTurns) {
            return Fail("drop: R must be a whole number of quarter turns from 0 to 3");
        }
        command.turns = *turns;
    }
    return {command, {}};
}

LineOutcome ParseWait(const std::vector<std::string_view>& words) {
    if (words.size() != 2) {
        return Fail("wait needs S");
    }
    const auto seconds = ToFloat(words[1]);
    if (!seconds || *seconds < 0 || *seconds > kScriptMaxWaitSeconds) {
        return Fail("wait: S must be a number of seconds from 0 to 3600");
    }
    return {ScriptCommand{.kind = ScriptCommand::Kind::Wait, .seconds = *seconds}, {}};
}

// Serves press, drag and release, which differ only in `kind`; the first word goes into the
// messages so that each names its own command.
LineOutcome ParsePointer(const std::vector<std::string_view>& words, ScriptCommand::Kind kind) {
    const std::string name(words[0]);
    if (words.size() != 3) {
        return Fail(name + " needs X Y");
    }
    const auto x = ToFloat(words[1]);
    const auto y = ToFloat(words[2]);
    if (!x || !y) {
        return Fail(name + ": X and Y must be finite numbers (a screen point)");
    }
    return {ScriptCommand{.kind = kind, .point = {*x, *y}}, {}};
}

// The rest of the line after the word `after` (a view into it), without the blanks that
// separate them: the text of `type`, which may hold spaces.
std::string_view TextAfter(std::string_view line, std::string_view after) {
    // Works by the distance between two pointers, so `after` must be a view into `line` and not a
    // copy. In "type name  Ann Lee" the word "name" ends at offset 9, the two blanks move start to
    // 11, and "Ann Lee" is left with its inner space.
    std::size_t start = static_cast<std::size_t>(after.data() + after.size() - line.data());
    while (start < line.size() && IsBlank(line[start])) {
        ++start;
    }
    std::size_t end = line.size();
    while (end > start && IsBlank(line[end - 1])) {
        --end;
    }
    return line.substr(start, end - start);
}

// `words` must not be empty and must be views into `line`, which comes with its comment already
// removed. Command names are matched exactly, so "Drop" is unknown.
LineOutcome ParseLine(std::string_view line, const std::vector<std::string_view>& words) {
    const std::string_view name = words[0];
    if (name == "drop") {
        return ParseDrop(words);
    }
    if (name == "wait") {
        return ParseWait(words);
    }
    if (name == "press") {
        return ParsePointer(words, ScriptCommand::Kind::Press);
    }
    if (name == "drag") {
        return ParsePointer(words, ScriptCommand::Kind::Drag);
    }
    if (name == "release") {
        return ParsePointer(words, ScriptCommand::Kind::Release);
    }
    if (name == "state") {
        if (words.size() != 1) {
            return Fail("state takes no arguments");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::State}, {}};
    }
    if (name == "net") {
        if (words.size() != 2 || (words[1] != "up" && words[1] != "down")) {
            return Fail("net needs up or down");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::Net, .networkUp = words[1] == "up"}, {}};
    }
    if (name == "tap") {
        if (words.size() != 2) {
            return Fail("tap needs NAME (an element's name, or a path A/B of names)");
        }
        if (HasControl(words[1])) {
            return Fail("tap: NAME must not hold control characters");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::Tap, .name = std::string(words[1])}, {}};
    }
    if (name == "tap-cell") {
        if (words.size() != 3) {
            return Fail("tap-cell needs X Y");
        }
        const auto x = ToInt(words[1]);
        const auto y = ToInt(words[2]);
        // Unlike drop, this takes no negative cells and leaves out the upper limit itself: 999
        // passes and 1000 fails.
        if (!x || !y || *x < 0 || *y < 0 || *x >= kScriptMaxCell || *y >= kScriptMaxCell) {
            return Fail("tap-cell: X and Y must be whole numbers from 0 to 999 (a board cell)");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::TapCell, .cell = {*x, *y}}, {}};
    }
    if (name == "type") {
        if (words.size() < 2) {
            return Fail("type needs NAME TEXT");
        }
        // Taken from the line and not joined from the words, so that runs of spaces inside the
        // text survive. With nothing after NAME the text is empty, which is accepted.
        const std::string_view text = TextAfter(line, words[1]);
        if (HasControl(words[1]) || HasControl(text)) {
            return Fail("type: NAME and TEXT must not hold control characters");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::Type,
                              .name = std::string(words[1]),
                              .text = std::string(text)},
                {}};
    }
    if (name == "ads") {
        // A wrong number of words counts as an unknown mode, so both cases end in the same
        // message.
        const auto mode = words.size() == 2 ? LocalAdProvider::ParseMode(words[1]) : std::nullopt;
        if (!mode) {
            return Fail("ads needs ready, none or fail");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::Ads, .adMode = *mode}, {}};
    }
    if (name == "screen") {
        if (words.size() != 1) {
            return Fail("screen takes no arguments");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::Screen}, {}};
    }
    if (name == "until") {
        if (words.size() != 3 ||
            (words[2] != "shown" && words[2] != "hidden" && words[2] != "idle")) {
            return Fail("until needs NAME shown|hidden|idle");
        }
        if (HasControl(words[1])) {
            return Fail("until: NAME must not hold control characters");
        }
        // Three words are held in two flags: "shown" sets the first, "idle" the second, and
        // "hidden" leaves both false.
        return {ScriptCommand{.kind = ScriptCommand::Kind::Until,
                              .name = std::string(words[1]),
                              .shown = words[2] == "shown",
                              .idle = words[2] == "idle"},
                {}};
    }
    if (name == "text") {
        if (words.size() != 2) {
            return Fail("text needs NAME");
        }
        if (HasControl(words[1])) {
            return Fail("text: NAME must not hold control characters");
        }
        return {ScriptCommand{.kind = ScriptCommand::Kind::Print, .name = std::string(words[1])},
                {}};
    }
    return Fail(
        "unknown command (expected drop, wait, press, drag, release, state, net, tap, tap-cell, "
        "type, ads, screen, until or text)");
}

}  // namespace

std::string ScriptError::Describe() const {
    // Puts the text in as it stands; ParseScript has already passed it through Printable.
    return "line " + std::to_string(line) + ": \"" + text + "\": " + reason;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript script;
    int lineNumber = 0;
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (start < text.size()) {
        // Counts blank and comment lines too, so the number matches what an editor shows.
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // After a last line without a newline this is one past the end of the text, which ends the
        // loop before start is used again.
        start = end + 1;
        // Must go before the words are split: '\r' is not a blank, so "state\r" would be an
        // unknown command.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Without a '#', find gives npos and substr keeps the whole line. A '#' inside a word cuts
        // there as well, so typed text cannot contain one.
        const auto words = Words(line.substr(0, line.find('#')));
        if (words.empty()) {
            continue;
        }
        LineOutcome outcome = ParseLine(line.substr(0, line.find('#')), words);
        if (!outcome.command) {
            // Quotes the whole line, comment included. Returning here leaves the commands parsed
            // so far in the script.
            script.error = ScriptError{lineNumber, Printable(line), std::move(outcome.reason)};
            return script;
        }
        // Set here because ParseLine does not know which line it was given.
        outcome.command->line = lineNumber;
        script.commands.push_back(*outcome.command);
    }
    return script;
}

}  // namespace sevenfold
