#pragma once

#include "economy/ScoreCounter.hpp"

namespace sevenfold {

// A ScoreCounter that shows the current game's best score.
class TopScoreCounter : public ScoreCounter {
public:
    int Value() const override { return currentGameState->TopScore(); }
};

}  // namespace sevenfold
