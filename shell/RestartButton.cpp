/*
 * Turns a tap into a fresh game: the old game's state is flagged as over and stored first, because
 * the screen that the reload builds starts from what is stored.
 */
#include "shell/RestartButton.hpp"

#include "economy/AdsManager.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {

void RestartButton::Awake() {
    if (Button* button = GetComponent<Button>()) {
        Listen(button->OnClick(), [this] { OnClick(); });
    }
}

void RestartButton::OnClick() {
    UserProgress& progress = UserProgress::Current();
    const std::string gameId = progress.CurrentGameId();
    // Read before the flag is set below; afterwards every restart would count as one after a game
    // over.
    bool wasOver = false;
    if (const auto state = progress.GetGameState(gameId)) {
        wasOver = state->IsGameOver();
        state->SetIsGameOver(true);
    }
    progress.SaveGameState(gameId);
    progress.Save();
    if (wasOver) {
        if (AdsManager* ads = AdsManager::Instance()) {
            ads->ShowInterstitialAd();
        }
    }
    Engine::Current().ReloadScreen();
}

}  // namespace sevenfold
