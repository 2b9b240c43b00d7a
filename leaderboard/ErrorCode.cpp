/*
 * Turns a refusal code into fixed display text, without keeping any state.
 */
#include "leaderboard/ErrorCode.hpp"

namespace sevenfold {

std::string ErrorMessagesReturns(int code) {
    // The enum's underlying type is int, so casting any int is well defined: 0, 107 and an
    // unlisted 999 all reach the default.
    switch (static_cast<ErrorCode>(code)) {
        case ErrorCode::NoUserFound:
            return "NO USER FOUND!";
        case ErrorCode::GameIdNotFound:
            return "GAME ID NOT FOUND!";
        case ErrorCode::UserIdNotFound:
            return "USER ID NOT FOUND!";
        case ErrorCode::NameTaken:
            return "THERE IS SUCH A USER!";
        case ErrorCode::NoScoreFound:
            return "NO SCORE FOUND!";
        case ErrorCode::NameEmpty:
            return "USERNAME CANNOT BE EMPTY!";
        default:
            return "SERVER ERROR!";
    }
}

}  // namespace sevenfold
