#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardConfig.hpp"
#include "board/LastChance.hpp"
#include "platform/Json.hpp"
#include "progress/BoosterPreset.hpp"
#include "progress/Price.hpp"

namespace sevenfold {

// One game: content at "Games/<id>" (content/Games/<id>.json). The game id is the preset's
// name: it names the board object, keys the game's saved state, is stored as the current game
// id and is the game's purchase item.
struct GamePreset {
    std::string name;

    // The price of the game; a value below 1 makes it free.
    sevenfold::Price price;
    // The board the game builds (rules and layout values).
    BoardConfig gameTemplate;
    // What the board clears when the player takes the last chance.
    sevenfold::LastChance lastChance;
    // The boosters offered in this game, in button order; shared content.
    std::vector<std::shared_ptr<const BoosterPreset>> boosters;

    static std::string ResourcePath(std::string_view gameId);
    static std::string BoosterResourcePath(std::string_view boosterName);

    // Reads a game's content form: {"price":{..},"gameTemplate":{..},"lastChance":{..},
    // "boosters":["<booster file name>",..]}, loading each booster from "Boosters/<name>".
    // Type problems inside the records keep their defaults with warnings naming `what`. What
    // would make the game unusable is repaired and reported in `problems` (one line each,
    // without the file name): a booster that is missing or not named like its file is left
    // out; a LinesCount beyond the board is cut to the board.
    static GamePreset FromJson(const json::Json& object, std::string name, std::string_view what,
                               std::vector<std::string>& problems);

    // The free 5 × 5 game used when no listed game can be loaded.
    static GamePreset BuiltInDefault();
};

}  // namespace sevenfold
