/*
 * Chains two subscriptions: a progress update picks the state to follow, and that state's own
 * updates refresh label and store.
 */
#include "economy/ScoreCounter.hpp"

#include <string>

#include "platform/Services.hpp"
#include "platform/Text.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {

int ScoreCounter::Value() const {
    return currentGameState->Score();
}

void ScoreCounter::Start() {
    label = GetComponent<Text>();
    OnProgressUpdate();
    Listen(UserProgress::Current().ProgressUpdate, [this] { OnProgressUpdate(); });
}

void ScoreCounter::OnDestroy() {
    stateUpdate.Reset();
}

void ScoreCounter::OnProgressUpdate() {
    UserProgress& progress = UserProgress::Current();
    // Dropped before the lookup, so that when no state is found no callback can reach Value() with
    // a null currentGameState.
    stateUpdate.Reset();
    currentGameState = progress.GetGameState(progress.CurrentGameId());
    if (currentGameState) {
        OnStateUpdate();
        stateUpdate = currentGameState->StateUpdate.Scoped([this] { OnStateUpdate(); });
    }
}

void ScoreCounter::OnStateUpdate() {
    if (label != nullptr) {
        // Value() is virtual: a subclass changes the number shown, while the stored one stays
        // TopScore().
        label->SetText(std::to_string(Value()));
    }
    Services::Store().SetInt(StoreKeys::BestScore, currentGameState->TopScore());
}

}  // namespace sevenfold
