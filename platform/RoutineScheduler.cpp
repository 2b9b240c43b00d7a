/*
 * Drives coroutine routines frame by frame. Adopt takes ownership of a coroutine and appends its
 * state to a list; a co_await of a Wait then stores the wait in that state through await_suspend
 * and hands control back to Step. ResumeDue weighs the stored waits against the frame's deltas,
 * steps the routines that are due and drops the finished ones. The finished and running flags
 * decide when a coroutine may be destroyed, so a routine has to end through Stop or Step.
 */
#include "platform/RoutineScheduler.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/Engine.hpp"

namespace sevenfold {

void Wait::await_suspend(TimedRoutine::Handle handle) const {
    RoutineState* state = handle.promise().state;
    assert(state && "a TimedRoutine must be started on a component before it can wait");
    // The wait is copied out of the coroutine so that the scheduler can test it while the routine
    // sleeps; the timer starts from zero for each wait.
    state->wait = *this;
    state->elapsed = 0;
    // Stamping the current frame makes ResumeDue skip the routine until a later frame, so a loop
    // that waits for the next frame runs once per frame.
    state->suspendedInFrame = Engine::Current().Routines().CurrentFrame();
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineRef RoutineScheduler::Adopt(TimedRoutine routine, Component& owner) {
    if (!routine.IsValid()) {
        return {};
    }
    RoutineRef state(new RoutineState);
    state->handle = routine.Release();
    // await_suspend finds the state only through this pointer, so it has to be set before the
    // first step.
    state->handle.promise().state = state.Get();
    state->owner = &owner;
    state->suspendedInFrame = frame_;
    routines_.push_back(state);
    return state;
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

void RoutineScheduler::Release(RoutineState& state) {
    // A handle may keep the state for long; the condition's captures need not wait for it.
    // Never done in Finish: a condition may stop its own routine while it runs.
    if (state.wait.GetKind() == Wait::Kind::While) {
        state.wait = Wait::Frame();
    }
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.finished) {
        return;
    }
    if (state.running) {
        // Destroying a coroutine from inside its own step is undefined; Step finishes it.
        state.finished = true;
        return;
    }
    Finish(state);
}

void RoutineScheduler::Step(RoutineState& state) {
    // The local reference keeps the state alive even if the owner drops it during the step.
    const RoutineRef keep(&state);
    keep->running = true;
    keep->handle.resume();
    keep->running = false;
    if (keep->finished || keep->handle.done()) {
        Finish(*keep);
    }
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, float gameDelta, float realDelta) {
    frame_ = frame;
    // Steps may start further routines, which grows routines_. The fixed count leaves those for a
    // later call, and the copied reference below stays good if the vector reallocates.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineRef state = routines_[i];
        if (state->finished || state->suspendedInFrame >= frame) {
            continue;
        }
        bool due = false;
        switch (state->wait.GetKind()) {
            case Wait::Kind::NextFrame:
                due = true;
                break;
            case Wait::Kind::GameSeconds:
                state->elapsed += gameDelta;
                // Time is summed per frame: a wait of 0.5 with deltas of 0.2 reaches 0.2, 0.4,
                // then 0.6, and is due on the third frame.
                due = state->elapsed >= state->wait.Seconds();
                break;
            case Wait::Kind::RealSeconds:
                state->elapsed += realDelta;
                due = state->elapsed >= state->wait.Seconds();
                break;
            case Wait::Kind::While:
                due = !state->wait.ConditionHolds();
                break;
        }
        // The condition may have stopped this very routine.
        if (due && !state->finished) {
            Step(*state);
        }
    }
    // Finished entries go only after the loop, so the indices stay valid while steps stop
    // routines.
    std::erase_if(routines_, [](const RoutineRef& s) {
        if (!s->finished) {
            return false;
        }
        Release(*s);
        return true;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const RoutineRef& s) { return !s->finished; }));
}

std::size_t RoutineScheduler::RunningCountUnder(const Element& root) const {
    std::size_t count = 0;
    for (const auto& state : routines_) {
        // A finished routine's owner may already be gone; a running one's is alive.
        if (state->finished) {
            continue;
        }
        // Climbing from the owner's element to the top counts a routine at most once, including
        // one on root itself.
        for (const Element* e = &state->owner->GetElement(); e; e = e->Parent()) {
            if (e == &root) {
                ++count;
                break;
            }
        }
    }
    return count;
}

float RoutineScheduler::SecondsUntilDue(float timeScale) const {
    float soonest = std::numeric_limits<float>::infinity();
    for (const auto& state : routines_) {
        if (state->finished) {
            continue;
        }
        const float left = std::max(0.0f, state->wait.Seconds() - state->elapsed);
        switch (state->wait.GetKind()) {
            case Wait::Kind::NextFrame:
            case Wait::Kind::While:
                return 0;
            case Wait::Kind::GameSeconds:
                if (timeScale > 0) {
                    // With 2 game seconds left at scale 0.5, 4 real seconds remain. At scale 0 the
                    // wait adds nothing to the result.
                    soonest = std::min(soonest, left / timeScale);
                }
                break;
            case Wait::Kind::RealSeconds:
                soonest = std::min(soonest, left);
                break;
        }
    }
    return soonest;
}

void RoutineScheduler::StopAll() {
    for (auto& state : routines_) {
        Stop(*state);
        Release(*state);
    }
    routines_.clear();
}

}  // namespace sevenfold
