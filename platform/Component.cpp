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
    std::erase_if(routines_, [](const std::weak_ptr<RoutineState>& s) {
        auto state = s.lock();
        return !state || state->finished;
    });
    RoutineScheduler& scheduler = Engine::Current().Routines();
    std::shared_ptr<RoutineState> state = scheduler.Adopt(std::move(routine), *this);
    if (!state) {
        return {};
    }
    routines_.push_back(state);
    scheduler.RunFirstStep(state);
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.State().lock();
    if (state && state->owner == this) {
        Engine::Current().Routines().Stop(*state);
    }
}

void Component::StopAllRoutines() {
    // Most components never run one; a screen's teardown asks every component.
    if (routines_.empty()) {
        return;
    }
    std::vector<std::weak_ptr<RoutineState>> routines = std::move(routines_);
    routines_.clear();
    for (const auto& weak : routines) {
        if (auto state = weak.lock()) {
            Engine::Current().Routines().Stop(*state);
        }
    }
}

std::size_t Component::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& weak) {
            auto state = weak.lock();
            return state && !state->finished;
        }));
}

}  // namespace sevenfold
