/*
 * Runs a small state machine over clips and writes the current pose to the elements. An Update
 * either takes one ready transition or advances the clip time, applies the pose, and pauses itself
 * once nothing further can change; setting a trigger or a controller resumes it. The clip's name,
 * index, time and cached targets describe one state, so code that switches clips must change them
 * together.
 */
#include "platform/Animator.hpp"

#include <cmath>

#include "platform/Element.hpp"
#include "platform/Time.hpp"

namespace sevenfold {

int Animator::ParameterId(std::string_view name) {
    // FNV-1a: stable, so ids can be computed once and kept.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast makes bytes above 127 hash alike whether or not char is signed on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Triggers that are already set survive the change and may fire in the new controller. A null
// controller leaves no clip, and the next Update pauses.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    clip_ = controller_ ? controller_->defaultClip : std::string();
    clipIndex_ = controller_ ? controller_->ClipIndex(clip_) : AnimatorController::kNoClip;
    time_ = 0;
    targets_.clear();
    groups_.clear();
    ResumeUpdates();
}

// The argument is an index into the controller's transitions; its steps share the same order. The
// caches are indexed by the old clip's tracks, so they must be emptied or the new tracks would
// move the wrong elements.
void Animator::Play(int transition) {
    const AnimatorTransition& t = controller_->Transitions()[static_cast<std::size_t>(transition)];
    clip_ = t.to;
    clipIndex_ = controller_->Steps()[static_cast<std::size_t>(transition)].to;
    time_ = 0;
    targets_.clear();
    groups_.clear();
}

int Animator::ReadyTransition() const {
    if (triggers_.empty()) {
        return -1;
    }
    const auto& steps = controller_->Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const AnimatorController::Step& step = steps[i];
        if (!triggers_.contains(step.trigger)) {
            continue;
        }
        // A from-name that matches no clip has no index to compare, so it is compared by name.
        // This can still match: a default clip named "Idle" that is not in the list leaves clip_
        // as "Idle".
        const bool fromHere =
            step.from == AnimatorController::kAnyClip ||
            (step.from == AnimatorController::kNoClip ? controller_->Transitions()[i].from == clip_
                                                      : step.from == clipIndex_);
        if (fromHere) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Update() {
    if (!controller_) {
        PauseUpdates();
        return;
    }
    bool moved = false;
    if (const int transition = ReadyTransition(); transition >= 0) {
        // Just this trigger is used up. Others stay set, and one can take the next Update's
        // transition.
        triggers_.erase(controller_->Steps()[static_cast<std::size_t>(transition)].trigger);
        Play(transition);
        moved = true;
    }
    const AnimationClip* clip = controller_->ClipAt(clipIndex_);
    // Time stands still in the frame of a transition, so the new clip's pose at time 0 is shown.
    if (!moved && clip) {
        time_ += Time::DeltaTime();
        if (time_ >= clip->duration) {
            const int next = controller_->NextOf(clipIndex_);
            if (clip->loop && clip->duration > 0) {
                // Keeps the overshoot so that loops don't drift: at duration 1, a time of 1.05
                // becomes 0.05. Moving on to a next clip drops it and starts at 0.
                time_ = std::fmod(time_, clip->duration);
            } else if (next != AnimatorController::kNoClip) {
                clip_ = clip->next;
                clipIndex_ = next;
                time_ = 0;
                targets_.clear();
                groups_.clear();
            } else {
                // Holding the time at the end lets HoldsStill see that the clip is over.
                time_ = clip->duration;
            }
        }
    }
    // The pose is written before the pause, otherwise the last step of an ended clip would never
    // show.
    ApplyPose();
    if (HoldsStill()) {
        PauseUpdates();
    }
}

void Animator::Start() {
    if (!controller_) {
        PauseUpdates();
        return;
    }
    const AnimationClip* clip = controller_->ClipAt(clipIndex_);
    const bool nothingToPose =
        !clip || (clip->tracks.empty() && clip->duration <= 0 && !clip->loop &&
                  controller_->NextOf(clipIndex_) == AnimatorController::kNoClip);
    if (nothingToPose && ReadyTransition() < 0) {
        PauseUpdates();
    }
}

bool Animator::HoldsStill() const {
    if (ReadyTransition() >= 0) {
        return false;
    }
    const AnimationClip* clip = controller_->ClipAt(clipIndex_);
    // A looping clip never counts as still here, even when its keys are all equal.
    return !clip || (!clip->loop && time_ >= clip->duration &&
                     controller_->NextOf(clipIndex_) == AnimatorController::kNoClip);
}

namespace {

bool Moves(const AnimationClip& clip) {
    for (const auto& track : clip.tracks) {
        for (const auto& key : track.keys) {
            // Comparing with the first key is enough, since interpolating between equal values
            // gives that value.
            if (key.value != track.keys.front().value) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool Animator::IsAnimating() const {
    if (!controller_) {
        return false;
    }
    if (ReadyTransition() >= 0) {
        return true;
    }
    const AnimationClip* clip = controller_->ClipAt(clipIndex_);
    if (!clip || !(Time::TimeScale() > 0)) {
        return false;
    }
    if (clip->loop) {
        return clip->duration > 0 && Moves(*clip);
    }
    return time_ < clip->duration || controller_->NextOf(clipIndex_) != AnimatorController::kNoClip;
}

void Animator::ApplyPose() {
    const AnimationClip* clip = controller_->ClipAt(clipIndex_);
    if (!clip) {
        return;
    }
    targets_.resize(clip->tracks.size());
    groups_.resize(clip->tracks.size());
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        // A target destroyed since the last Update reads as null and is looked up again by path. A
        // path that finds nothing skips its track for now and is tried again in the next Update.
        Element* target = track.path.empty() ? &GetElement() : targets_[i].Get();
        if (!target) {
            target = GetElement().Find(track.path);
            if (!target) {
                continue;
            }
            targets_[i] = target;
        }
        Float3 value = track.Sample(time_);
        switch (track.property) {
            case AnimatedProperty::Position:
                target->Rect().SetAnchoredPosition(value.XY());
                break;
            case AnimatedProperty::Scale:
                target->Rect().SetLocalScale(value);
                break;
            case AnimatedProperty::Alpha: {
                AlphaGroup* group = groups_[i].Get();
                // If the target was found anew, the remembered group may still belong to the
                // former element.
                if (!group || &group->GetElement() != target) {
                    group = target->GetComponent<AlphaGroup>();
                    if (!group) {
                        group = &target->AddComponent<AlphaGroup>();
                    }
                    groups_[i] = group;
                }
                group->SetAlpha(value.x);
                break;
            }
        }
    }
}

}  // namespace sevenfold
