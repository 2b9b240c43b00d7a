#pragma once

#include <string>

#include "platform/Float2.hpp"
#include "platform/Int2.hpp"
#include "platform/LocalAdProvider.hpp"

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
        // A press and release at the centre of the element named `name` (a stable name or a
        // path of names, NamedElements).
        Tap,
        // A press and release at the centre of board cell `cell` of the current game.
        TapCell,
        // Replace the text of the text input named `name` with `text`.
        Type,
        // What the local advertising package does from now on.
        Ads,
        // Print every shown element as one line of JSON.
        Screen,
        // Run frames, letting real time pass for network answers, until the element named
        // `name` is shown (`shown`) or hidden, or with `idle` until no routine runs on it or
        // below it (its requests answered, its waits over); at most ScriptPlayer::kUntilSeconds
        // of real time.
        Until,
        // Print the element named `name` as one line of JSON: path, shown, text.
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
    std::string name = {};
    std::string text = {};
    AdMode adMode = AdMode::Ready;
    bool shown = false;
    bool idle = false;

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

}  // namespace sevenfold
