#pragma once

#include <limits>

namespace sevenfold {

// The counts the player keeps (score, best score, coins, booster stock, advertisements
// watched toward an item) stop at the largest 32-bit int instead of wrapping round, and never
// go below 0 by addition.
inline constexpr int kSaturatedCount = std::numeric_limits<int>::max();

constexpr int SaturatingAdd(int count, int amount) {
    if (amount > 0 && count > kSaturatedCount - amount) {
        return kSaturatedCount;
    }
    if (amount < 0 && count < std::numeric_limits<int>::min() - amount) {
        return std::numeric_limits<int>::min();
    }
    return count + amount;
}

}  // namespace sevenfold
