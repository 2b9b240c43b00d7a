#pragma once

#include <memory>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "progress/GameState.hpp"

namespace sevenfold {

class Text;

// Shows the current game's score in the text label of its own element, and keeps the store
// key "BestScore" at the current game's top score for the leaderboard.
//
// Before its first frame, and on every UserProgress::ProgressUpdate, it binds to the state of
// UserProgress::CurrentGameId (dropping the previous state's StateUpdate); on binding and on
// every StateUpdate of the bound state it shows Value() and writes TopScore() to "BestScore".
// While the current game has no state the label keeps its text and nothing is written.
class ScoreCounter : public Component {
public:
    // The number shown: the bound state's score.
    virtual int Value() const;

    const std::shared_ptr<GameState>& CurrentGameState() const { return currentGameState; }

protected:
    void Start() override;
    void OnDestroy() override;

    std::shared_ptr<GameState> currentGameState;

private:
    void OnProgressUpdate();
    void OnStateUpdate();

    Text* label = nullptr;
    Event<>::Subscription stateUpdate;
};

}  // namespace sevenfold
