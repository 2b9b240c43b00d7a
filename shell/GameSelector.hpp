#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/GameController_Merged.hpp"
#include "board/NextBrickController.hpp"
#include "economy/BoosterButton.hpp"
#include "economy/BoostersPanel.hpp"
#include "economy/GameOverAds.hpp"
#include "economy/MonetizeButton.hpp"
#include "economy/PriceLabel.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Float2.hpp"
#include "platform/InputField.hpp"
#include "platform/Template.hpp"
#include "platform/Text.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/WeakRef.hpp"
#include "shell/GamePreset.hpp"

namespace sevenfold {

class Animator;
class LevelCompleted;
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
//
// Around the board it runs, with the optional elements below: the booster buttons of the
// current game (built from `boosterTemplate` under `boostersParent`; game time stops while a
// booster is armed behind `boostersBlocker` or bought in `boostersPanel`, and runs again when it
// is used, cancelled or the panel is closed), the offer of a game not bought (`priceLabel`,
// `monetizeButton`; a completed purchase records the game and builds it afresh, playable), and
// at game over the last-chance offer (`gameOver`), whose success has the board perform the
// preset's LastChance clearing. Booster buttons take no taps while the game is over or not
// bought. Changing games (ChangeGame) asks AdsManager for an interstitial.
//
// The leaderboard's login prompt, with the optional elements below: at Start `bestNickScore`
// reads "BEST PLAYER\n" + the stored "DisplayName"; a device that stored a nick name repeats
// its registration until the service confirmed it ("KontrolEdildiMi"), one that never did is
// shown `loginPanel` (only when the leaderboard is set up). The confirm button follows the
// typed name (ChangeButtonActive) and registers it (LeaderboardLogin); `guestButton` registers
// a guest name. `leaderboardButton` opens the leaderboard screen and starts its upload and
// list; `leaderboardCloseButton` closes it, and so does Escape when the screen is a modal
// panel; `loginBackButton` calls ClickButtonOff.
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
    // Sells a booster that is out of stock.
    WeakRef<BoostersPanel> boostersPanel;
    // Cloned once per booster of the current game, under boostersParent.
    Template<BoosterButton> boosterTemplate;
    WeakRef<Element> boostersParent;
    // Distance between the centres of neighbouring booster buttons, laid out left to right
    // and centred on boostersParent (canvas units); 0 leaves each where its template puts it.
    float boosterSpacing = 0;
    // Full-screen catcher shown while a booster is armed; a tap cancels the booster.
    WeakRef<Button> boostersBlocker;
    // The navigation bar, hidden while the board is minimised: the previous and next controls
    // change games (wrapping round) and the label shows the game's name and board size.
    WeakRef<Element> navigation;
    WeakRef<Button> previousGame;
    WeakRef<Button> nextGame;
    WeakRef<Text> gameName;
    // The price and buy controls of a game not bought.
    WeakRef<PriceLabel> priceLabel;
    WeakRef<MonetizeButton> monetizeButton;
    // The game-over screen with the last-chance offer.
    WeakRef<GameOverAds> gameOver;

    // The login prompt and the leaderboard screen (all optional).
    WeakRef<Text> bestNickScore;
    WeakRef<Element> loginPanel;
    WeakRef<Element> leaderboardPanel;
    WeakRef<Element> loadingServerPanel;
    WeakRef<Element> clickButton;
    WeakRef<Text> errorText;
    WeakRef<Button> inputButton;
    WeakRef<InputField> nickNameInput;
    WeakRef<Button> guestButton;
    WeakRef<Button> loginBackButton;
    WeakRef<Button> leaderboardButton;
    WeakRef<Button> leaderboardCloseButton;
    WeakRef<LevelCompleted> levelCompleted;

    // Stores the typed name, or a guest name when it is empty (or no input is given), as
    // "PlayerName" and registers it.
    void LeaderboardLogin(const InputField* nickNameValue);
    // Hides clickButton and loadingServerPanel; the error line becomes " ".
    void ClickButtonOff();
    // inputButton is interactable exactly for a name of at least 3 UTF-16 units.
    void ChangeButtonActive(const std::string& text);
    void LeaderboardClose();
    // Shows the leaderboard screen and starts its upload and list.
    void LeaderboardOpen();

    // The game on screen: its preset, index, board controller and piece.
    int CurrentGameIndex() const { return currentGameIndex; }
    const GamePreset& CurrentPreset() const;
    GameController_Merged* CurrentGame() const { return currentGame.Get(); }
    NextBrickController* CurrentPiece() const { return currentPiece.Get(); }
    // Free (price below 1) or recorded as purchased.
    bool IsCurrentGameBought() const;
    // The booster buttons now shown, in preset order.
    const std::vector<WeakRef<BoosterButton>>& Boosters() const { return boosters; }

    // true: the board becomes small, game time stops and the navigation hides; false: as
    // MaximizeCurrentGame.
    void MinimizeCurrentGame(bool value);
    // Moves to the game `step` places on in screen order (wrapping round) and builds it: at
    // once when the current game is settled, otherwise once its move has been resolved and
    // saved. Changes asked for meanwhile follow in order, one a frame.
    void ChangeGame(int step);
    // Some change asked for is not carried out yet.
    bool IsChangingGame() const { return !pendingChanges_.empty(); }

protected:
    void Start() override;

private:
    using PresetRef = std::shared_ptr<const BoosterPreset>;

    // The current game's last move is still under way (its score may be ahead of its board).
    bool IsCurrentGameResolving() const;
    // Carries out the oldest change asked for, or waits for the current game to settle.
    void ChangePendingGame();
    void PostPendingChange();
    std::function<bool()> WhileCurrentGameResolves() const;
    TimedRoutine PostChangeWhenSettled();
    // (Re)creates the current game: the previous board and piece are destroyed first.
    void UpdateCurrentGame();
    void UpdateBoosters();
    // "Big" and game time 1 for a bought game in play; otherwise "Middle" under the cover.
    void MaximizeCurrentGame();
    void ResetTriggers();
    void SetTrigger(int trigger);
    void SetBoostersRaycast(bool value);
    void OnGamePurchased();
    void OnGameOver();
    void OnLastChance();
    void OnBoosterSelected(const PresetRef& preset, bool isPurchased);
    void OnBoosterDeselected(const PresetRef& preset);
    void OnBoosterProceeded(const PresetRef& preset, bool succeed);
    void OnBoosterPurchased(const PresetRef& preset);
    // The purchase panel was closed without buying: the board comes back, the selection is
    // dropped and game time runs again.
    void OnBoostersPanelClosed();
    bool IsGameOverShown() const;
    // Start steps of the login prompt and the wiring of its controls.
    void StartLogin();
    void Registration(const std::string& nickName);

    int currentGameIndex = 0;
    WeakRef<GameController_Merged> currentGame;
    WeakRef<NextBrickController> currentPiece;
    std::vector<WeakRef<BoosterButton>> boosters;
    // Steps asked for and not yet carried out, oldest first.
    std::vector<int> pendingChanges_;
};

}  // namespace sevenfold
