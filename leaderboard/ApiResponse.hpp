#pragma once

#include <optional>
#include <string>

#include "leaderboard/WireJson.hpp"

namespace sevenfold {

// Every answer body of the leaderboard, with `data` of type T (GameData or WebData).
template <typename T>
struct ApiResponse {
    bool state = false;                  // true when the service accepted the request
    int code = 0;                        // the error code when `state` is false (ErrorCode)
    std::optional<std::string> message;  // the service's own text; never shown to the player
    std::optional<T> data;               // no value: written as null

    bool operator==(const ApiResponse&) const = default;
};

template <typename T>
wire::Json ToJson(const ApiResponse<T>& response) {
    wire::Json out = wire::Json::object();
    out["state"] = response.state;
    out["code"] = response.code;
    out["message"] = wire::StringOrNull(response.message);
    out["data"] = response.data ? ToJson(*response.data) : wire::Json(nullptr);
    return out;
}

// As for the records: false when `value` is no object or a present key has the wrong type.
template <typename T>
bool FromJson(const wire::Json& value, ApiResponse<T>& response) {
    bool wellTyped = value.is_object();
    wire::ReadField(value, "state", response.state, wellTyped);
    wire::ReadField(value, "code", response.code, wellTyped);
    wire::ReadField(value, "message", response.message, wellTyped);
    if (const wire::Json* data = wire::FindKey(value, "data");
        data != nullptr && !data->is_null()) {
        T parsed;
        wellTyped = FromJson(*data, parsed) && wellTyped;
        response.data = std::move(parsed);
    }
    return wellTyped;
}

}  // namespace sevenfold
