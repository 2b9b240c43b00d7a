#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ScriptCommand.hpp"

namespace sevenfold {

// The first line of a script that cannot be parsed.
struct ScriptError {
    int line = 0;
    // The line as written, with control characters escaped and very long lines shortened.
    std::string text;
    // What is wrong with it.
    std::string reason;

    // "line 3: \"drop 1\": drop needs X Y [R]"
    std::string Describe() const;
};

inline constexpr int kScriptMaxTurns = 3;
// Cells a drop may aim at: the board and well beyond it (to drop where a piece cannot fit).
inline constexpr int kScriptMaxCell = 1000;
inline constexpr float kScriptMaxWaitSeconds = 3600;

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    // Set when a line cannot be parsed; `commands` then holds the lines before it.
    std::optional<ScriptError> error;
};

// Turns script text into commands; a pure function, any input is accepted.
//
// One command per line; `#` starts a comment that runs to the end of the line; blank lines are
// skipped; words are separated by spaces or tabs; a line may end in "\r\n".
//
//   drop X Y [R]    X, Y integers from -1000 to 1000 (a cell, possibly off the board); R the
//                   piece's orientation, 0 to 3 quarter turns clockwise (default 0)
//   wait S          S seconds, 0 to 3600
//   press X Y       X, Y finite numbers: a screen point
//   drag X Y
//   release X Y
//   state
//   net up|down     force the network state
//   tap NAME        NAME an element's stable name, or a path A/B of names
//   tap-cell X Y    X, Y a cell of the board, 0 to 999
//   type NAME TEXT  TEXT the rest of the line (spaces kept inside, none at its ends; may be
//                   empty)
//   ads ready|none|fail
//   screen
ParsedScript ParseScript(std::string_view text);

}  // namespace sevenfold
