#pragma once

#include <cstdint>

namespace sevenfold {

// The engine's clock. Each frame advances it once with the real time the frame took:
// unscaled delta = real delta (negative values count as 0); game delta = unscaled × time scale.
// Game code reads it through Time.
class GameClock {
public:
    void Advance(float realDeltaSeconds);

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    // Takes effect from the next frame's delta; the current frame's delta is already fixed.
    // Negative scales count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double gameTime_ = 0;
    double realTime_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace sevenfold
