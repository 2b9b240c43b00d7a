/*
 * Builds a GamePreset from a game's JSON, so that the rest of the program gets usable values even
 * from faulty content. Each record that is present replaces the preset's default, then the last
 * chance is fitted to the board and the boosters are loaded from their own files. Whatever is
 * repaired or dropped is added to the caller's problems without the game's file name, which the
 * caller puts in front.
 */
#include "shell/GamePreset.hpp"

#include <algorithm>

#include "platform/Resources.hpp"

namespace sevenfold {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Returns null for an entry that must be left out, after adding the reason to problems. A missing
// icon is the one fault repaired here, since the booster still works with the default picture.
std::shared_ptr<const BoosterPreset> LoadBooster(const json::Json& entry, std::size_t index,
                                                 std::vector<std::string>& problems) {
    const std::string position = "booster " + std::to_string(index + 1);
    if (!entry.is_string() || entry.get<std::string>().empty()) {
        problems.push_back(position + " is not a booster name; left out");
        return nullptr;
    }
    const std::string boosterName = entry.get<std::string>();
    const std::string path = GamePreset::BoosterResourcePath(boosterName);
    const auto data = Resources::LoadData(path);
    if (!data) {
        problems.push_back("booster " + Quoted(boosterName) + " has no readable content at " +
                           Quoted(path) + "; left out");
        return nullptr;
    }
    BoosterPreset preset = BoosterPreset::FromJson(*data, path);
    if (preset.name != boosterName) {
        // The name is part of stored item names, so a mismatch would sell one booster under
        // another's stock.
        problems.push_back("booster " + Quoted(boosterName) + " is named " + Quoted(preset.name) +
                           " in " + Quoted(path) + "; left out");
        return nullptr;
    }
    if (preset.Icon.empty()) {
        problems.push_back("booster " + Quoted(boosterName) + " in " + Quoted(path) +
                           " has no \"Icon\"; using " + Quoted(BoosterPreset::kDefaultIcon));
        preset.Icon = BoosterPreset::kDefaultIcon;
    }
    // Moved into a const shared object, so holders of the pointer share one preset and cannot
    // change it.
    return std::make_shared<const BoosterPreset>(std::move(preset));
}

// Horizontal lines are counted by the board's rows and vertical ones by its columns. On a board 5
// wide and 7 high, a LinesCount of 9 becomes 7 for LinesHorizontal and 5 for LinesVertical, and a
// negative count becomes 0. std::clamp needs its bounds in order, so the board's count must not be
// negative.
void FitLinesToBoard(GamePreset& preset, std::vector<std::string>& problems) {
    LastChance& lastChance = preset.lastChance;
    int lines = 0;
    if (lastChance.LastChanceType == LastChanceType::LinesHorizontal) {
        lines = preset.gameTemplate.bricksCount.y;
    } else if (lastChance.LastChanceType == LastChanceType::LinesVertical) {
        lines = preset.gameTemplate.bricksCount.x;
    } else {
        // Other last chance types do not depend on the number of lines, so their LinesCount stays
        // as read, unreported.
        return;
    }
    const int fitted = std::clamp(lastChance.LinesCount, 0, lines);
    if (fitted != lastChance.LinesCount) {
        problems.push_back("lastChance LinesCount " + std::to_string(lastChance.LinesCount) +
                           " does not fit a board of " + std::to_string(lines) + " lines; using " +
                           std::to_string(fitted));
        lastChance.LinesCount = fitted;
    }
}

}  // namespace

std::string GamePreset::ResourcePath(std::string_view gameId) {
    return "Games/" + std::string(gameId);
}

std::string GamePreset::BoosterResourcePath(std::string_view boosterName) {
    return "Boosters/" + std::string(boosterName);
}

GamePreset GamePreset::FromJson(const json::Json& object, std::string name, std::string_view what,
                                std::vector<std::string>& problems) {
    GamePreset preset;
    preset.name = std::move(name);
    if (!object.is_object()) {
        problems.push_back("is not a JSON object; using a free default game");
        // The name is already set, so even this default game keeps the id it was listed under.
        return preset;
    }
    const std::string context(what);
    if (const auto price = object.find("price"); price != object.end()) {
        preset.price = Price::FromJson(*price, context + " price");
    }
    if (const auto board = object.find("gameTemplate"); board != object.end()) {
        preset.gameTemplate = BoardConfig::FromJson(*board, context + " gameTemplate");
    }
    if (const auto lastChance = object.find("lastChance"); lastChance != object.end()) {
        preset.lastChance = LastChance::FromJson(*lastChance, context + " lastChance");
    }
    // Has to follow both reads above, since it compares the two records. It also runs when either
    // is absent, because a LinesCount from content may not suit the default board.
    FitLinesToBoard(preset, problems);
    if (const auto boosters = object.find("boosters"); boosters != object.end()) {
        if (!boosters->is_array()) {
            problems.push_back("\"boosters\" is not a list of booster names; no boosters");
        } else {
            for (std::size_t i = 0; i < boosters->size(); ++i) {
                // Skipped entries leave no gap: if the second of three cannot be loaded, the third
                // moves up to the second place. Messages still use the position in the file.
                if (auto booster = LoadBooster((*boosters)[i], i, problems)) {
                    preset.boosters.push_back(std::move(booster));
                }
            }
        }
    }
    return preset;
}

GamePreset GamePreset::BuiltInDefault() {
    GamePreset preset;
    // The name doubles as the game's id, so this game shares saved state with a listed game called
    // "Classic".
    preset.name = "Classic";
    preset.gameTemplate.coinProbability = 0.1f;
    return preset;
}

}  // namespace sevenfold
