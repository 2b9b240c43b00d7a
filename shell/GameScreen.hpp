#pragma once

#include <string_view>

namespace sevenfold {

// The game screen, described in content/Screens/Game.json (built by GameBoot's registration),
// in portrait layout (GameScreenLayout):
//
//   Background   layer 0: camera, backdrop, the top bar with "Score", "BestScore", "Coins"
//   <game id>    layer 1: the current game's board, built by the GameSelector
//   Canvas       layer 2: "PieceArea" holding the piece (dragged over the board), and the
//                pair indicator
//   Cover        layer 3: "FieldBlocker" over the board and the piece, shown when play stops
//   Sounds       the board's sound effects (content "Sounds/SoundCollection")
//   GameSelector the component that picks and builds the current game
//   Leaderboard  layer 20, hidden: the leaderboard screen (LevelCompleted), opened by
//                "Background/LeaderboardButton"
//   LoginPanel   layer 30, hidden: the nick-name prompt of the first launch
//
// The orders below are the ones the description uses; tests hold the two together.
struct GameScreen {
    static constexpr std::string_view kName = "Game";
    static constexpr int kBackgroundOrder = 0;
    static constexpr int kBoardOrder = 1;
    static constexpr int kPieceOrder = 2;
    static constexpr int kCoverOrder = 3;
    // Lifted bricks are drawn above everything of the screen.
    static constexpr int kHighlightOrder = 10;
};

}  // namespace sevenfold
