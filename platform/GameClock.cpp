/*
 * Turns each frame's real time into scaled and unscaled deltas, then adds them to running totals.
 */
#include "platform/GameClock.hpp"

namespace sevenfold {

void GameClock::Advance(float realDeltaSeconds) {
    unscaledDeltaTime_ = realDeltaSeconds > 0 ? realDeltaSeconds : 0;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

}  // namespace sevenfold
