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
    // One line per error, naming the file and the field it concerns (theme collections log
    // theirs and add one line here): content the game cannot play as written. Empty for clean
    // content; the commands refuse to start otherwise.
    std::vector<std::string> problems;
    // One line per value that is missing and takes its documented default, naming the file
    // and the field. The game plays.
    std::vector<std::string> warnings;

    bool IsClean() const { return problems.empty(); }
    std::vector<std::string> GameIds() const;

    // Reads and checks everything the games need, each file whole by the rule of
    // content/README.md: the list, every game and its boosters, that each board fits the
    // screen, the animations and sounds of the board (CheckBoardContent) and each game's theme
    // collection (ThemesCollection::CheckAll, which logs its own findings). Every problem is
    // also logged as an error, every warning as a warning.
    static GameContent Load();

    // The file a resource path is read from, for messages.
    static std::string FileOf(std::string_view resourcePath);
};

}  // namespace sevenfold
