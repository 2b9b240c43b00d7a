#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/GamePreset.hpp"

namespace sevenfold {

// The games of the game screen, read from content and checked once at start, so that broken
// content shows as clear errors naming its files before play rather than as a fault during it.
//
// "Games" (content/Games.json) lists the game ids in screen order: {"gamePresets":["Classic",..]};
// the first is the default game. Each id is read from "Games/<id>" (GamePreset).
struct GameContent {
    static constexpr std::string_view kListPath = "Games";

    // The usable games in screen order; never empty (the built-in default game when no listed
    // game can be read).
    std::vector<GamePreset> presets;
    // One line per problem, naming the file it concerns (theme collections log theirs and add
    // one line here). Empty for clean content.
    std::vector<std::string> problems;

    bool IsClean() const { return problems.empty(); }
    std::vector<std::string> GameIds() const;

    // Reads and checks everything the games need: the list, every game and its boosters, that
    // each board fits the screen, and each game's theme collection (ThemesCollection::CheckAll,
    // which logs its own findings). Every problem is also logged as an error.
    static GameContent Load();

    // The file a resource path is read from, for messages.
    static std::string FileOf(std::string_view resourcePath);
};

}  // namespace sevenfold
