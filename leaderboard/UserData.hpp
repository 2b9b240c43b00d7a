#pragma once

#include <optional>
#include <string>

#include "leaderboard/WireJson.hpp"

namespace sevenfold {

// The body of a name change.
struct UserData {
    int id = 0;                              // the player's identifier on the service
    std::optional<std::string> oldUserName;  // the name the device holds before the change
    std::optional<std::string> newUserName;  // the requested name
    int gameType = 0;                        // the game's identifier on the service

    bool operator==(const UserData&) const = default;
};

// Keys in field order.
wire::Json ToJson(const UserData& data);

// As for GameData: false when `value` is no object or a present key has the wrong type.
bool FromJson(const wire::Json& value, UserData& data);

}  // namespace sevenfold
