#pragma once

#include <optional>
#include <string>

#include "leaderboard/WireJson.hpp"

namespace sevenfold {

// A player's row on the leaderboard: the body of registration and score upload, the answer of
// registration, score upload and rename, and one element of the score list.
struct GameData {
    int id = 0;                           // the player's identifier on the service
    std::optional<std::string> userName;  // the display name (no value: written as null)
    int gameType = 0;                     // the game's identifier on the service
    int total = 0;                        // the score
    bool crudState = false;               // false: registration; true: score upload
    int order = 0;                        // position number in a score list; 0 in requests

    bool operator==(const GameData&) const = default;
};

// Keys in field order.
wire::Json ToJson(const GameData& data);

// Reads `value` by the wire's reading rules into `data`. False when `value` is no object or a
// present key holds a value of the wrong type (the well-typed fields are read all the same).
bool FromJson(const wire::Json& value, GameData& data);

}  // namespace sevenfold
