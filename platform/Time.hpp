#pragma once

#include <cstdint>

namespace sevenfold {

// The game's only view of time: the current engine's clock (GameClock). All values are in
// seconds; the deltas are those of the frame being run (fixed for the whole frame).
class Time {
public:
    // Game time of this frame: real delta × time scale. Tweens and game-time waits use it.
    static float DeltaTime();
    // Real time of this frame, not affected by the time scale.
    static float UnscaledDeltaTime();
    static float TimeScale();
    // 0 stops game time (tweens, game-time waits, delayed destroys); real-time waits go on.
    // Takes effect from the next frame.
    static void SetTimeScale(float scale);
    static double GameTime();
    static double RealTime();
    static std::uint64_t FrameCount();
};

}  // namespace sevenfold
