#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "leaderboard/ApiResponse.hpp"
#include "leaderboard/GameData.hpp"
#include "leaderboard/WebData.hpp"

namespace sevenfold {

// The leaderboard's service settings and wire format: what a request carries and how an answer
// is read. Made afresh for every request; holds no state between requests.
class ISerializationOption {
public:
    virtual ~ISerializationOption() = default;

    // "application/json".
    virtual std::string ContectType() const = 0;
    // The service's API key (a deployment setting; never logged or shown).
    virtual std::string Key() const = 0;
    // This game's identifier on the service.
    virtual int GameType() const = 0;
    // The service's base address, ending in "/api", without a final "/".
    virtual std::string URL() const = 0;

    // The answer text read by the wire's reading rules, or nothing when it is not JSON. An
    // answer whose `data` cannot serve (a list without `items`) reads with no `data`.
    virtual std::optional<ApiResponse<GameData>> DeserializeGameData(
        std::string_view text) const = 0;
    virtual std::optional<ApiResponse<WebData>> DeserializeWebData(std::string_view text) const = 0;

    template <typename T>
    std::optional<ApiResponse<T>> Deserialize(std::string_view text) const {
        if constexpr (std::is_same_v<T, WebData>) {
            return DeserializeWebData(text);
        } else {
            return DeserializeGameData(text);
        }
    }

    // Body texts (compact JSON, keys in field order, UTF-8 as it is).
    virtual std::string SerializeRegistration(const std::string& postNameValue) const = 0;
    virtual std::string SerializeUpdateScore(int id, const std::string& postNameValue,
                                             int score) const = 0;
    virtual std::string SerializeName(int id, const std::string& oldUserName,
                                      const std::string& newUserName) const = 0;
};

}  // namespace sevenfold
