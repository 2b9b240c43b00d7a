#pragma once

#include <functional>

#include "platform/Component.hpp"
#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/Quat.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

// The tweens every moving thing uses. Each function builds a routine that does nothing until
// the caller starts it on a component of its choice (Component::StartRoutine), and then lives
// and dies with that component. Durations count game time.
//
// The tween pattern, with duration D:
// 1. First step (inside StartRoutine): read the start value; t = Time::DeltaTime() of the
//    current frame.
// 2. While t < D: set value = start + (target − start) × clamp(t / D, 0, 1), wait for the
//    next frame (resumes in its routine phase), t += that frame's Time::DeltaTime().
// 3. Then set the value to the target exactly, call onComplete (if any) and end.
// So the first value shown is already one frame into the move, and a D not above the first
// frame's delta jumps to the target in the first step. At time scale 0 a tween stands still.
// A tween of a rectangle ends quietly (no completion) if the rectangle's element is destroyed.
class MoveHelper {
public:
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr float kRotationSeconds = 0.15f;

    // Anchored position, from its value at the first step, in 0.1 s (or the given duration).
    static TimedRoutine DoLocalMove(UiRect& rect, Float2 target);
    static TimedRoutine DoLocalMove(UiRect& rect, Float2 target, float duration,
                                    std::function<void()> onComplete);
    // Calls onStep with each interpolated value; the last call passes the target exactly.
    static TimedRoutine DoLerp(Float2 start, Float2 target, std::function<void(Float2)> onStep);
    // Local scale, from its value at the first step, in 0.1 s.
    static TimedRoutine DoLocalScale(UiRect& rect, Float3 target);
    // Local rotation, from its value at the first step, in 0.15 s, by normalised linear
    // interpolation on the shorter arc.
    static TimedRoutine DoRotation(UiRect& rect, Quat target, std::function<void()> onComplete);
    // Starts DoDelayedCall on the component: the callback comes after delay seconds of game
    // time, and never if the component is destroyed first.
    static RoutineHandle DelayedCall(Component& owner, float delay, std::function<void()> callback);
    // Waits delay seconds of game time once (WaitSeconds), then calls back.
    static TimedRoutine DoDelayedCall(float delay, std::function<void()> callback);
};

}  // namespace sevenfold
