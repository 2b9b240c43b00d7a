#include "platform/Animator.hpp"

#include <cmath>

#include "platform/AlphaGroup.hpp"
#include "platform/Element.hpp"
#include "platform/Time.hpp"

namespace sevenfold {

int Animator::ParameterId(std::string_view name) {
    // FNV-1a: stable, so ids can be computed once and kept.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    clip_ = controller_ ? controller_->defaultClip : std::string();
    time_ = 0;
}

void Animator::Play(const std::string& clip) {
    clip_ = clip;
    time_ = 0;
}

void Animator::Update() {
    if (!controller_) {
        return;
    }
    bool moved = false;
    for (const auto& transition : controller_->Transitions()) {
        int id = ParameterId(transition.trigger);
        if (triggers_.contains(id) && (transition.from.empty() || transition.from == clip_)) {
            triggers_.erase(id);
            Play(transition.to);
            moved = true;
            break;
        }
    }
    const AnimationClip* clip = controller_->Clip(clip_);
    if (!moved && clip) {
        time_ += Time::DeltaTime();
        if (time_ >= clip->duration) {
            if (clip->loop && clip->duration > 0) {
                time_ = std::fmod(time_, clip->duration);
            } else if (!clip->next.empty() && controller_->Clip(clip->next)) {
                Play(clip->next);
            } else {
                time_ = clip->duration;
            }
        }
    }
    ApplyPose();
}

namespace {

bool Moves(const AnimationClip& clip) {
    for (const auto& track : clip.tracks) {
        for (const auto& key : track.keys) {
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
    for (const auto& transition : controller_->Transitions()) {
        if (triggers_.contains(ParameterId(transition.trigger)) &&
            (transition.from.empty() || transition.from == clip_)) {
            return true;
        }
    }
    const AnimationClip* clip = controller_->Clip(clip_);
    if (!clip || !(Time::TimeScale() > 0)) {
        return false;
    }
    if (clip->loop) {
        return clip->duration > 0 && Moves(*clip);
    }
    return time_ < clip->duration || (!clip->next.empty() && controller_->Clip(clip->next));
}

void Animator::ApplyPose() {
    const AnimationClip* clip = controller_->Clip(clip_);
    if (!clip) {
        return;
    }
    for (const auto& track : clip->tracks) {
        Element* target = track.path.empty() ? &GetElement() : GetElement().Find(track.path);
        if (!target) {
            continue;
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
                AlphaGroup* group = target->GetComponent<AlphaGroup>();
                if (!group) {
                    group = &target->AddComponent<AlphaGroup>();
                }
                group->SetAlpha(value.x);
                break;
            }
        }
    }
}

}  // namespace sevenfold
