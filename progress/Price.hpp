#pragma once

#include <string_view>

#include "platform/Json.hpp"

namespace sevenfold {

// How an item is paid. Content may hold other values; the purchase control treats any
// other value as not payable.
enum class PriceType : int { Coins = 0, Ads = 1 };

// The price of an item (a game, a batch of boosters, a theme), carried by the presets.
struct Price {
    PriceType type = PriceType::Coins;
    // Coins to pay for Coins, advertisements to watch for Ads.
    int value = 0;

    // A value below 1 costs nothing: the purchase completes as soon as it is offered.
    bool IsFree() const { return value < 1; }

    friend bool operator==(const Price&, const Price&) = default;

    // {"type":0,"value":100}: the field names as keys, the type as its number.
    json::Json ToJson() const;
    // Missing keys keep the defaults above; wrong types keep them with a warning naming
    // `what` and the key.
    static Price FromJson(const json::Json& object, std::string_view what);
};

}  // namespace sevenfold
