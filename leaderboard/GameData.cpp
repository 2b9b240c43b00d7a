/*
 * Converts one leaderboard row between its struct and wire JSON, with one flag gathering the type
 * errors of all fields.
 */
#include "leaderboard/GameData.hpp"

namespace sevenfold {

wire::Json ToJson(const GameData& data) {
    wire::Json out = wire::Json::object();
    out["id"] = data.id;
    out["userName"] = wire::StringOrNull(data.userName);
    out["gameType"] = data.gameType;
    out["total"] = data.total;
    out["crudState"] = data.crudState;
    out["order"] = data.order;
    return out;
}

bool FromJson(const wire::Json& value, GameData& data) {
    // Starts false for a non-object, and the reads below can only clear it, so a bad field neither
    // stops later reads nor gets forgotten.
    bool wellTyped = value.is_object();
    wire::ReadField(value, "id", data.id, wellTyped);
    wire::ReadField(value, "userName", data.userName, wellTyped);
    wire::ReadField(value, "gameType", data.gameType, wellTyped);
    wire::ReadField(value, "total", data.total, wellTyped);
    wire::ReadField(value, "crudState", data.crudState, wellTyped);
    wire::ReadField(value, "order", data.order, wellTyped);
    return wellTyped;
}

}  // namespace sevenfold
