#pragma once

#include <vector>

#include "shell/GamePreset.hpp"

namespace sevenfold {

class ComponentRegistry;

// Registers the game's component types for screen descriptions, and the theme colour roles
// (the names of ThemeColor, resolved against ThemeController's current theme when a screen is
// built):
//   "ScoreCounter", "TopScoreCounter", "CoinsCounter"  on a Text; no fields
//   "SoundCollection"  the board's sound effects from content ("Sounds/SoundCollection"),
//                      built on its element; no fields
//   "GameSelector"     fieldBlocker, pieceParent (elements), nextBrickIndicator (element,
//                      optional), soundCollection (an element with a SoundCollection),
//                      highlightSortingOrder, boardSortOrder (whole numbers), pieceRestPosition
//                      (in pieceParent's own space), fieldPosition (the field's centre from
//                      the screen centre); the login prompt and the leaderboard screen,
//                      all optional: bestNickScore, errorText (Texts), loginPanel,
//                      leaderboardPanel, loadingServerPanel, clickButton (elements),
//                      inputButton, guestButton, loginBackButton, leaderboardButton,
//                      leaderboardCloseButton (Buttons), nickNameInput (an InputField),
//                      levelCompleted (a LevelCompleted); its games are the given presets as they are
//                      when the screen is built (the list must outlive the registry)
// and the leaderboard screen's "LevelCompleted" (online/LeaderboardComponents.hpp).
// A new component of the game is added here with one Register call.
struct GameComponents {
    static void Register(ComponentRegistry& registry, const std::vector<GamePreset>& presets);
};

}  // namespace sevenfold
