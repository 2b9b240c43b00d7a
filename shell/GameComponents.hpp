#pragma once

#include <vector>

#include "shell/GamePreset.hpp"

namespace sevenfold {

class ComponentRegistry;

// Registers the game's component types for screen descriptions, and the theme colour roles
// (the names of ThemeColor, resolved against ThemeController's current theme when a screen is
// built; ThemeComponents makes them follow the theme live and adds the theme appliers and panel):
//   "ScoreCounter", "TopScoreCounter", "CoinsCounter"  on a Text; no fields
//   "SoundCollection"  the board's sound effects from content ("Sounds/SoundCollection"),
//                      built on its element; no fields
//   "GameSelector"     fieldBlocker, pieceParent (elements), nextBrickIndicator (element,
//                      optional), soundCollection (an element with a SoundCollection),
//                      highlightSortingOrder, boardSortOrder (whole numbers), pieceRestPosition
//                      (in pieceParent's own space), fieldPosition (the field's centre from
//                      the screen centre); optional: navigation, previousGame, nextGame
//                      (buttons), gameName (a Text), boostersPanel, boosterTemplate (the
//                      name of a described template whose root carries a BoosterButton),
//                      boostersParent, boosterSpacing (canvas units between the buttons'
//                      centres), boostersBlocker (a button), priceLabel, monetizeButton,
//                      gameOver; the login prompt and the leaderboard screen, all optional:
//                      bestNickScore, errorText (Texts), loginPanel, leaderboardPanel,
//                      loadingServerPanel, clickButton (elements), inputButton, guestButton,
//                      loginBackButton, leaderboardButton, leaderboardCloseButton (buttons),
//                      nickNameInput (an InputField), levelCompleted (a LevelCompleted); its
//                      games are the given presets as they are when the screen is built (the
//                      list must outlive the registry)
//   "PriceLabel"       priceText; coinIcon, adsIcon (optional)
//   "MonetizeButton"   buy, watchAds, getCoins (buttons); loading, adsWarningPanel,
//                      adsWarningClose, confirmWatchDialogue, boosterVariant (optional)
//   "BoosterButton"    icon, button, counter, counterEmpty, countText; emptyText (optional)
//   "BoostersPanel"    content, icon, description, priceLabel, count, monetizeButton;
//                      hideButton (optional); Escape on a ModalPanel content closes it as its
//                      hide button does
//   "GameOverAds"      restartGroup, lastChanceGroup, lastChanceButton, maskImage;
//                      lastChanceSeconds, skipButton, adsWarningPanel (optional)
//   "AdsManager"       adShowDuration (optional, whole seconds)
//   "RewardedUIDialogue" confirmWatchDialogue, confirmButton, cancelButton; labelTitleText,
//                      adsError (optional)
//   "AdStandIns"       banner, interstitial, interstitialClose, rewarded, rewardedClose,
//                      rewardedCountdown (all optional)
//   "GamePreviewControl" previewScreen, closeButton;  "RestartButton" (on a button)
//   "Panel"            content; showToggle, hideButton, openOnPauseRequest (optional)
//   "Pause", "QuitButton", "SetCameraToCanvas" no fields; "OpenUrlButton" url;
//   "SfxButton"        icon (optional); its two states come from Sounds/Mixer
//   "LevelCompleted"   the leaderboard screen (online/LeaderboardComponents.hpp)
// A colour taken from a theme role on a drawing keeps following the theme (SetThemeColor).
// A new component of the game is added here with one Register call.
struct GameComponents {
    static void Register(ComponentRegistry& registry, const std::vector<GamePreset>& presets);
};

}  // namespace sevenfold
