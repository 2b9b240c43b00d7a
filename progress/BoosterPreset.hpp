#pragma once

#include <string>
#include <string_view>

#include "platform/Json.hpp"
#include "progress/Price.hpp"

namespace sevenfold {

// What a booster does on the board.
enum class BoosterType : int { ClearBrick = 1 };

// One booster of a game: content, loaded once and shared by pointer for the run. Its name is
// part of the booster's item name (the current game id followed directly by the name).
struct BoosterPreset {
    // The picture of a booster whose content names none.
    static constexpr std::string_view kDefaultIcon = "BoosterClearBrick";

    std::string name;
    BoosterType Type = BoosterType::ClearBrick;
    // Name of the picture shown on the booster button and in the purchase panel.
    std::string Icon;
    // Shown in the purchase panel.
    std::string Description;
    // The price of one batch.
    sevenfold::Price Price;
    // Units added by one purchase; below 1 a purchase adds nothing.
    int CountToBuy = 1;

    // Content form: an object with the field names as keys, "Type" as its number and "Price"
    // as a price object. Missing keys keep the defaults above; wrong types keep them with a
    // warning naming `what` and the key; a preset without a name is warned about, since its
    // item name would be the game's own.
    static BoosterPreset FromJson(const json::Json& object, std::string_view what);
};

}  // namespace sevenfold
