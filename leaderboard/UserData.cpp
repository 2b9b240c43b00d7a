/*
 * Carries a name change to and from wire JSON. Reading overwrites only fields that have a
 * well-typed value, so the others keep what the caller passed in.
 */
#include "leaderboard/UserData.hpp"

namespace sevenfold {

wire::Json ToJson(const UserData& data) {
    wire::Json out = wire::Json::object();
    out["id"] = data.id;
    // A name without a value still gets its key, holding null, which the reader treats like a
    // missing key.
    out["oldUserName"] = wire::StringOrNull(data.oldUserName);
    out["newUserName"] = wire::StringOrNull(data.newUserName);
    out["gameType"] = data.gameType;
    return out;
}

bool FromJson(const wire::Json& value, UserData& data) {
    bool wellTyped = value.is_object();
    wire::ReadField(value, "id", data.id, wellTyped);
    wire::ReadField(value, "oldUserName", data.oldUserName, wellTyped);
    wire::ReadField(value, "newUserName", data.newUserName, wellTyped);
    wire::ReadField(value, "gameType", data.gameType, wellTyped);
    return wellTyped;
}

}  // namespace sevenfold
