#pragma once

#include <string_view>

#include "platform/Json.hpp"

namespace sevenfold {

// What the board clears when the player takes the last chance after game over.
enum class LastChanceType : int {
    Numbers = 0,          // every brick numbered at most MaxNumber
    CrossLines = 1,       // the middle row and the middle column
    LinesHorizontal = 2,  // LinesCount rows around the middle
    LinesVertical = 3,    // LinesCount columns around the middle
    Explosion = 4,        // the 3 × 3 block around the centre cell, with the explosion effect
};

// The last-chance clearing of a game preset (content).
struct LastChance {
    sevenfold::LastChanceType LastChanceType = sevenfold::LastChanceType::Numbers;
    // For Numbers: bricks numbered 1 to MaxNumber are cleared.
    int MaxNumber = 4;
    // For LinesHorizontal and LinesVertical: how many lines are cleared (0 or less: none).
    int LinesCount = 1;

    friend bool operator==(const LastChance&, const LastChance&) = default;

    // {"LastChanceType":0,"MaxNumber":4,"LinesCount":1}: the field names as keys, the kind as
    // its number.
    json::Json ToJson() const;
    // Missing keys keep the defaults above; a value of the wrong type keeps the default with a
    // warning naming `what` and the key. A number that is no kind is kept (such a last chance
    // clears nothing) and warned about.
    static LastChance FromJson(const json::Json& object, std::string_view what);
};

}  // namespace sevenfold
