#pragma once

#include <string_view>

#include "platform/ContentCheck.hpp"

namespace sevenfold {

// Checks a price object (Price's content form) under `prefix`: "type" 0 (coins) or 1
// (advertisements) and "value" 0 or more, both expected.
void CheckPrice(const json::Json& object, std::string_view prefix, ContentCheck& check);

// The most units one batch may add: every unit is one stored entry and one save.
inline constexpr int kMaxCountToBuy = 1000;

// Checks a booster file (BoosterPreset's content form) whole: "name" required and equal to
// `fileName` (it is part of the stored item name), "Type" 1, "Icon" a picture name,
// "Description" a text, "Price" a price, "CountToBuy" 1 to kMaxCountToBuy; all but the name
// expected.
void CheckBoosterPreset(const json::Json& object, std::string_view fileName, ContentCheck& check);

}  // namespace sevenfold
