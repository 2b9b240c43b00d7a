#include "platform/Component.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/RoutineScheduler.hpp"

namespace sevenfold {

Component::~Component() = default;

void Component::Update() {
    noFrameStep_ = true;
}

UiRect& Component::Rect() const {
    return element_->Rect();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Engine::Current().Refresh(*this);
}

void Component::StructureChanged() const {
    if (Engine::Exists()) {
        Engine::Current().NoteStructureChanged(*this);
    }
}

void Component::PauseUpdates() {
    updatesPaused_ = true;
}

void Component::ResumeUpdates() {
    if (updatesPaused_) {
        updatesPaused_ = false;
        Engine::Current().JoinUpdates(*this);
    }
}

RoutineHandle Component::StartRoutine(TimedRoutine routine) {
    if (!IsAlive() || destroying_) {
        return {};
    }
    if (!element_->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on \"" + element_->Path() +
                     "\": the element is not active");
        return {};
    }
    std::erase_if(routines_, [](const RoutineRef& s) { return s->finished; });
    RoutineScheduler& scheduler = Engine::Current().Routines();
    RoutineRef state = scheduler.Adopt(std::move(routine), *this);
    if (!state) {
        return {};
    }
    routines_.push_back(state);
    scheduler.RunFirstStep(*state);
    return RoutineHandle(std::move(state));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    RoutineState* state = handle.State();
    if (state && state->owner == this) {
        Engine::Current().Routines().Stop(*state);
    }
}

void Component::StopAllRoutines() {
    // Most components never run one; a screen's teardown asks every component.
    if (routines_.empty()) {
        return;
    }
    // Stopped from a list of its own: ending a routine destroys its locals, which may start
    // another on this component.
    std::vector<RoutineRef> routines;
    routines.swap(routines_);
    for (const RoutineRef& state : routines) {
        Engine::Current().Routines().Stop(*state);
    }
    // The list's room is kept for the next start (a piece stops and restarts its tweens at
    // every move).
    routines.clear();
    if (routines_.empty()) {
        routines_.swap(routines);
    }
}

std::size_t Component::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(),
                      [](const RoutineRef& state) { return !state->finished; }));
}

}  // namespace sevenfold
