#pragma once

#include <string_view>
#include <vector>

#include "platform/Screen.hpp"
#include "shell/GamePreset.hpp"

namespace sevenfold {

// The game screen in portrait layout (GameScreenLayout), as the app and the headless runner
// load it:
//
//   Background   layer 0: camera, backdrop, the top bar with "Score", "BestScore", "Coins"
//   <game id>    layer 1: the current game's board, built by the GameSelector
//   Canvas       layer 2: "PieceArea" holding the piece (dragged over the board), and the
//                pair indicator
//   Cover        layer 3: "FieldBlocker" over the board and the piece, shown when play stops
//   Sounds       the board's sound effects (content "Sounds/SoundCollection")
//   GameSelector the component that picks and builds the current game
//
// The board's effect templates (EffectTemplates::Register) must be registered before the
// screen is loaded.
class GameScreen {
public:
    static constexpr std::string_view kName = "Game";
    static constexpr int kBackgroundOrder = 0;
    static constexpr int kBoardOrder = 1;
    static constexpr int kPieceOrder = 2;
    static constexpr int kCoverOrder = 3;
    // Lifted bricks are drawn above everything of the screen.
    static constexpr int kHighlightOrder = 10;

    // Builds the screen around the given games (in screen order; must not be empty).
    static void Build(Screen& screen, const std::vector<GamePreset>& presets);
};

}  // namespace sevenfold
