/*
 * Builds its tweens on one coroutine, Tween, which steps a value from what read returns to the
 * target and passes each step to write. The public functions supply those two lambdas, a duration
 * and, for a rectangle, the element that must stay alive. Nothing is read or written before the
 * routine is started.
 */
#include "platform/MoveHelper.hpp"

#include <algorithm>

#include "platform/Element.hpp"
#include "platform/Time.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {
namespace {

Float2 Mix(Float2 a, Float2 b, float f) {
    return a + (b - a) * f;
}
Float3 Mix(Float3 a, Float3 b, float f) {
    return a + (b - a) * f;
}
// Plain mixing would not keep a quaternion at unit length, so this overload uses Nlerp. Tween
// picks the overload by its Value type.
Quat Mix(Quat a, Quat b, float f) {
    return Quat::Nlerp(a, b, f);
}

// The tween pattern on any value. read runs in the first step; subject, when set, must still
// exist at every step. read and write are kept in the routine's frame as they are.
template <typename Value, typename Read, typename Write>
TimedRoutine Tween(float duration, Read read, Write write, Value target,
                   std::function<void()> onComplete, WeakRef<Element> subject, bool hasSubject) {
    // An empty reference can mean a destroyed element or no element at all; hasSubject tells the
    // two apart. The parameters captured here live in the coroutine's frame and so outlast each
    // wait.
    auto gone = [&] { return hasSubject && !subject; };
    // The element may have been destroyed between building the routine and starting it, so this
    // comes before the first read.
    if (gone()) {
        co_return;
    }
    const Value start = read();
    float t = Time::DeltaTime();
    // With a duration of 0.1 and frames of 0.04 s, the steps are at 40% and 80%; then t is 0.12,
    // the loop ends and the target is written. A duration of 0 skips the loop, so there is no
    // division by zero.
    while (t < duration) {
        write(Mix(start, target, std::clamp(t / duration, 0.0f, 1.0f)));
        co_await NextFrame();
        // The wait is where the element can disappear, so it is tested again before the next
        // write.
        if (gone()) {
            co_return;
        }
        t += Time::DeltaTime();
    }
    write(target);
    if (onComplete) {
        onComplete();
    }
}

WeakRef<Element> SubjectOf(UiRect& rect) {
    return WeakRef<Element>(&rect.Owner());
}

}  // namespace

TimedRoutine MoveHelper::DoLocalMove(UiRect& rect, Float2 target) {
    return DoLocalMove(rect, target, kMoveSeconds, nullptr);
}

TimedRoutine MoveHelper::DoLocalMove(UiRect& rect, Float2 target, float duration,
                                     std::function<void()> onComplete) {
    // The lambdas hold a bare pointer; the subject test in Tween keeps them from using it once the
    // element is gone.
    UiRect* r = &rect;
    return Tween(
        duration, [r] { return r->AnchoredPosition(); },
        [r](const Float2& v) { r->SetAnchoredPosition(v); }, target, std::move(onComplete),
        SubjectOf(rect), true);
}

TimedRoutine MoveHelper::DoLerp(Float2 start, Float2 target, std::function<void(Float2)> onStep) {
    return Tween(
        kMoveSeconds, [start] { return start; },
        [onStep = std::move(onStep)](const Float2& v) {
            if (onStep) {
                onStep(v);
            }
        },
        target, nullptr, {}, false);
}

TimedRoutine MoveHelper::DoLocalScale(UiRect& rect, Float3 target) {
    UiRect* r = &rect;
    return Tween(
        kMoveSeconds, [r] { return r->LocalScale(); },
        [r](const Float3& v) { r->SetLocalScale(v); }, target, nullptr, SubjectOf(rect), true);
}

TimedRoutine MoveHelper::DoRotation(UiRect& rect, Quat target, std::function<void()> onComplete) {
    UiRect* r = &rect;
    return Tween(
        kRotationSeconds, [r] { return r->LocalRotation(); },
        [r](const Quat& v) { r->SetLocalRotation(v); }, target, std::move(onComplete),
        SubjectOf(rect), true);
}

RoutineHandle MoveHelper::DelayedCall(Component& owner, float delay,
                                      std::function<void()> callback) {
    return owner.StartRoutine(DoDelayedCall(delay, std::move(callback)));
}

// The callback is taken by value so that it lives in the coroutine's frame during the wait.
TimedRoutine MoveHelper::DoDelayedCall(float delay, std::function<void()> callback) {
    co_await WaitSeconds(delay);
    if (callback) {
        callback();
    }
}

}  // namespace sevenfold
