#pragma once

#include <cstdint>
#include <vector>

#include "platform/TimedRoutine.hpp"

namespace sevenfold {

class Component;
class Element;

// Runs every started routine of the engine, in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine (nullptr for an empty one); RunFirstStep then starts it. The two are
    // apart so that the owner can record the routine before its first step runs (that step may
    // already stop it).
    RoutineRef Adopt(TimedRoutine routine, Component& owner);
    void RunFirstStep(RoutineState& state) { Step(state); }

    // Ends a routine without resuming it. A routine that stops itself (or has its owner
    // destroyed) from inside its own step is destroyed as soon as that step returns.
    void Stop(RoutineState& state);

    // The routine phase of a frame: resumes every routine whose wait is over.
    void ResumeDue(std::uint64_t frame, float gameDelta, float realDelta);

    std::uint64_t CurrentFrame() const { return frame_; }
    void SetCurrentFrame(std::uint64_t frame) { frame_ = frame; }
    std::size_t RunningCount() const;
    // Routines not yet finished whose owner's element is `root` or lies below it. Costs one
    // step per running routine, not per element of the subtree.
    std::size_t RunningCountUnder(const Element& root) const;
    // Seconds of real time until the first routine is due: 0 for one waiting for the next
    // frame or on a condition; the time left of a timed wait (a game-time wait at this time
    // scale, never at scale 0); infinity when no routine will ever be due on its own.
    float SecondsUntilDue(float timeScale) const;
    // Ends every routine; used when the engine shuts down.
    void StopAll();

private:
    void Step(RoutineState& state);
    static void Finish(RoutineState& state);
    // The scheduler lets go of a finished routine.
    static void Release(RoutineState& state);

    std::vector<RoutineRef> routines_;
    std::uint64_t frame_ = 0;
};

}  // namespace sevenfold
