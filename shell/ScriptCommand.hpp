#pragma once

#include <string>

#include "platform/Float2.hpp"
#include "platform/Int2.hpp"

namespace sevenfold {

// One line of a `sevenfold script` file, parsed.
struct ScriptCommand {
    enum class Kind {
        // Turn the piece to `turns` quarter turns clockwise from how it was dealt, drag it so
        // that its first brick is over `cell`, release, and run frames until the board is idle.
        Drop,
        // Run frames for `seconds` of real time.
        Wait,
        // Raw pointer steps at `point` (screen space, canvas units).
        Press,
        Drag,
        Release,
        // Print the live game as one line of JSON.
        State,
        // Force the device's network state: reachable when `networkUp`, else unreachable.
        Net,
        // Tap the centre of the shown element at `path` (a path from the screen's roots).
        Tap,
        // Type `text` into the focused text input.
        Type,
        // Run frames, letting real time pass for network answers, until the element at `path`
        // is shown (`shown`) or hidden, or with `idle` until no routine runs on it or below it
        // (its requests answered, its waits over); at most ScriptPlayer::kUntilSeconds of real
        // time.
        Until,
        // Print the element at `path` as one line of JSON: path, shown, text (its Text's).
        Print,
    };

    Kind kind = Kind::State;
    // Line number in the script, counted from 1.
    int line = 0;
    Int2 cell = {};
    int turns = 0;
    float seconds = 0;
    Float2 point = {};
    bool networkUp = false;
    std::string path = {};
    std::string text = {};
    bool shown = false;
    bool idle = false;

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

}  // namespace sevenfold
