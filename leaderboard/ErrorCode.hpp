#pragma once

#include <string>

namespace sevenfold {

// The codes a refused leaderboard request carries in `code`.
enum class ErrorCode : int {
    ServerError = 100,     // any fault of the service
    NoUserFound = 101,     // a rename's old name is not the player's current name
    GameIdNotFound = 102,  // the game type is not served
    UserIdNotFound = 103,  // no player has this id in this game
    NameTaken = 104,       // another player of the game has this name (letter case ignored)
    NoScoreFound = 105,    // the game's list holds no row
    NameEmpty = 106,       // the name is empty
    NameNotAllowed = 107,  // the name is too long, not UTF-8 or holds control characters
};

// The text the game shows for a refusal with `code`: the table's own message for 101 to 106,
// "SERVER ERROR!" for every other value.
std::string ErrorMessagesReturns(int code);

}  // namespace sevenfold
