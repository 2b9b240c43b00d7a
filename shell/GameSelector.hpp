#pragma once

#include <string>
#include <vector>

#include "board/GameController_Merged.hpp"
#include "board/NextBrickController.hpp"
#include "platform/Component.hpp"
#include "platform/Float2.hpp"
#include "platform/WeakRef.hpp"
#include "shell/GamePreset.hpp"

namespace sevenfold {

class Animator;
class SoundCollection;

// Runs the current game on the game screen. Before the first frame it writes 0 to
// "LastChangeActive", brings the audio mixer to the stored mute setting, picks the preset whose
// name is the stored current game id (the first preset when none is), and builds that game: its
// piece under `pieceParent` and its board object at the root of the screen, named with the game id
// (the board then resumes or starts the game in the same Start phase). A game that is free or
// bought is played at game time scale 1 and followed to its game over; one not bought is covered by
// `fieldBlocker` at time scale 0.
//
// The board shows three display sizes through its animator's triggers: "Big" for play,
// "Middle" while a price or the game-over cover is shown, "Small" while a booster is bought.
class GameSelector : public Component {
public:
    static const int BigField;
    static const int MiddleField;
    static const int SmallField;

    // Editor values, set by the screen builder.
    // The games, in screen order; the first is the default. Must not be empty.
    std::vector<GamePreset> gamePresets;
    // Cover over the play area that stops play (not bought, game over).
    WeakRef<Element> fieldBlocker;
    // Drawing order of highlighted bricks: above the booster blocker.
    int highlightSortingOrder = 10;
    // Where each game's piece is built, and its rest place in that element's own space.
    WeakRef<Element> pieceParent;
    Float2 pieceRestPosition;
    // The board's place (its field's centre, from the screen centre) and drawing order.
    Float2 fieldPosition;
    int boardSortOrder = 1;
    WeakRef<SoundCollection> soundCollection;
    // Shown while the piece holds a pair; may be absent.
    WeakRef<Element> nextBrickIndicator;

    // The game on screen: its preset, index, board controller and piece.
    int CurrentGameIndex() const { return currentGameIndex; }
    const GamePreset& CurrentPreset() const;
    GameController_Merged* CurrentGame() const { return currentGame.Get(); }
    NextBrickController* CurrentPiece() const { return currentPiece.Get(); }
    // Free (price below 1) or recorded as purchased.
    bool IsCurrentGameBought() const;

protected:
    void Start() override;

private:
    // (Re)creates the current game: the previous board and piece are destroyed first.
    void UpdateCurrentGame();
    void ResetTriggers();
    void SetTrigger(int trigger);
    void OnGameOver();

    int currentGameIndex = 0;
    WeakRef<GameController_Merged> currentGame;
    WeakRef<NextBrickController> currentPiece;
};

}  // namespace sevenfold
