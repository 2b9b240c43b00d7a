#pragma once

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sevenfold {

class Component;
struct RoutineState;

// A routine driven by the frame loop, written as a C++20 coroutine:
//
//     TimedRoutine Blink(Image& image) {
//         for (;;) {
//             image.SetColor(on);
//             co_await WaitSeconds(0.5f);
//             ...
//         }
//     }
//     component.StartRoutine(Blink(image));
//
// A TimedRoutine does nothing until it is started on a component (Component::StartRoutine):
// its first step then runs at once, inside that call, up to its first co_await. After that it
// is resumed by the frame loop in the routine phase of a later frame (see Wait below), and
// it belongs to the component that started it: stopping that component's routines,
// deactivating its element or destroying it ends the routine without resuming it (locals are
// destroyed; nothing after the pending co_await runs). A routine that is never started is
// destroyed with this object without running.
class TimedRoutine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        TimedRoutine get_return_object() {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~TimedRoutine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit TimedRoutine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// What a routine waits for at a co_await. Frames are counted by the frame loop (Engine::Tick),
// and every wait ends in the routine phase of a frame (after the Update phase):
// - NextFrame(): resumes in the next frame.
// - WaitSeconds(s): game time. From the next frame on, each frame adds its game delta
//   (Time::DeltaTime(), real delta × time scale) to the elapsed time; the routine resumes in
//   the first frame in which the elapsed time reaches s. The frame in which the wait starts
//   does not count, so a wait lasts at least one frame; at time scale 0 it stands still.
// - WaitRealSeconds(s): the same with the unscaled delta; runs on while game time is stopped.
// - WaitWhile(pred): if pred() is already false the routine goes on at once without waiting;
//   otherwise pred is tested again in each following frame and the routine resumes in the
//   first frame in which it is false.
// A Wait is a small value and can be kept and awaited again (a reused one-second wait).
//
// The rule for conditions: a condition wait is named before it is awaited,
//
//     const auto settled = WaitWhile([this] { return merging_; });
//     co_await settled;
//
// never with the lambda written inside the awaited expression itself. g++ 12 releases the
// captures of a lambda written inside a coroutine body and handed straight to co_await before
// the wait reads them
// (a use after free that the sanitizer build reports). WaitWhile therefore returns a
// ConditionWait, which cannot be awaited as a temporary: the faulty form does not compile,
// and the build's source check rejects a lambda in any co_await expression.
class Wait {
public:
    enum class Kind { NextFrame, GameSeconds, RealSeconds, While };

    static Wait Frame() { return Wait(Kind::NextFrame, 0, {}); }
    static Wait GameSeconds(float seconds) { return Wait(Kind::GameSeconds, seconds, {}); }
    static Wait RealSeconds(float seconds) { return Wait(Kind::RealSeconds, seconds, {}); }

    Kind GetKind() const { return kind_; }
    float Seconds() const { return seconds_; }
    bool ConditionHolds() const { return condition_ && condition_(); }

    bool await_ready() const { return kind_ == Kind::While && !ConditionHolds(); }
    void await_suspend(TimedRoutine::Handle handle) const;
    void await_resume() const {}

private:
    friend class ConditionWait;
    Wait(Kind kind, float seconds, std::function<bool()> condition)
        : kind_(kind), seconds_(seconds), condition_(std::move(condition)) {}

    Kind kind_ = Kind::NextFrame;
    float seconds_ = 0;
    std::function<bool()> condition_;
};

inline Wait NextFrame() {
    return Wait::Frame();
}
inline Wait WaitSeconds(float seconds) {
    return Wait::GameSeconds(seconds);
}
inline Wait WaitRealSeconds(float seconds) {
    return Wait::RealSeconds(seconds);
}

// A wait while a condition holds, awaited only by name (see the rule above Wait). It converts
// to a Wait, so it can be handed to a routine as one.
class ConditionWait {
public:
    explicit ConditionWait(std::function<bool()> condition) : condition_(std::move(condition)) {}

    Wait operator co_await() const& { return AsWait(); }
    Wait operator co_await() && = delete;  // name the wait first
    operator Wait() const { return AsWait(); }

private:
    Wait AsWait() const { return Wait(Wait::Kind::While, 0, condition_); }
    std::function<bool()> condition_;
};

inline ConditionWait WaitWhile(std::function<bool()> condition) {
    return ConditionWait(std::move(condition));
}

// One started routine: its coroutine, its owner and what it waits for. Held by the scheduler,
// its owner and the callers' handles through a plain count (main thread only); the coroutine
// itself goes as soon as the routine ends, the state when the last holder lets go.
struct RoutineState {
    TimedRoutine::Handle handle;
    Component* owner = nullptr;
    Wait wait = Wait::Frame();
    float elapsed = 0;
    std::uint64_t suspendedInFrame = 0;
    bool running = false;
    bool finished = false;
    int holders = 0;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() {
        assert(!running);
        if (handle) {
            handle.destroy();
        }
    }
};

// A counted reference to a routine's state.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(RoutineState* state) : state_(state) {
        if (state_) {
            ++state_->holders;
        }
    }
    RoutineRef(const RoutineRef& other) : RoutineRef(other.state_) {}
    RoutineRef(RoutineRef&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    RoutineRef& operator=(RoutineRef other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~RoutineRef() {
        if (state_ && --state_->holders == 0) {
            delete state_;
        }
    }

    RoutineState* Get() const { return state_; }
    RoutineState* operator->() const { return state_; }
    RoutineState& operator*() const { return *state_; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    RoutineState* state_ = nullptr;
};

// The caller's handle of a started routine. Empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineRef state) : state_(std::move(state)) {}

    // True until the routine has finished or been stopped.
    bool IsRunning() const { return state_ && !state_->finished; }
    RoutineState* State() const { return state_.Get(); }

private:
    RoutineRef state_;
};

}  // namespace sevenfold
