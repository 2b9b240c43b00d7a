#pragma once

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
    };

    Kind kind = Kind::State;
    // Line number in the script, counted from 1.
    int line = 0;
    Int2 cell = {};
    int turns = 0;
    float seconds = 0;
    Float2 point = {};
    bool networkUp = false;

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

}  // namespace sevenfold
