#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationClip.hpp"
#include "platform/Json.hpp"

namespace sevenfold {

// From any state (from empty) or from one named state, a set trigger moves to a clip.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

// The data behind an animator: clips by name, trigger transitions in priority order, and the
// clip it starts in. Shared by every animator that uses it; never changed while in use.
//
// JSON form (a data asset):
//   {"default": "Idle",
//    "clips": [{"name": "Land", "duration": 0.25, "loop": false, "next": "Idle",
//               "tracks": [{"path": "Body", "property": "scale",
//                           "keys": [[0, 1, 1, 1], [0.1, 1.2, 1.2, 1], [0.25, 1, 1, 1]]}]}],
//    "transitions": [{"from": "", "trigger": "Land", "to": "Land"}]}
// A key is [time, x, y, z]; missing values are 0 ([time, alpha] for "alpha").
class AnimatorController {
public:
    std::string name;
    std::string defaultClip;

    void AddClip(AnimationClip clip) {
        clips_.push_back(std::move(clip));
        compiled_ = false;
    }
    void AddTransition(AnimatorTransition transition) {
        transitions_.push_back(std::move(transition));
        compiled_ = false;
    }
    const AnimationClip* Clip(std::string_view clipName) const;
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

    // The same data by number, worked out once, for animators stepping every frame: clips by
    // index (kNoClip for a name no clip has), triggers by Animator::ParameterId.
    static constexpr int kNoClip = -1;
    struct Step {
        int trigger = 0;
        // kAnyClip for a transition from any state.
        int from = kNoClip;
        int to = kNoClip;
    };
    static constexpr int kAnyClip = -2;
    int ClipIndex(std::string_view clipName) const;
    const AnimationClip* ClipAt(int index) const {
        return index >= 0 && index < static_cast<int>(clips_.size()) ? &clips_[index] : nullptr;
    }
    // The clip each clip goes on to (kNoClip for none), by index.
    int NextOf(int index) const;
    const std::vector<Step>& Steps() const;

    // Nothing, with a warning naming what, when the text's shape is wrong: among others a clip
    // with a negative duration, a track without keys or a key short of its property's values.
    // AnimatorControllerCheck is the whole check content is held to at start.
    static std::optional<AnimatorController> FromJson(const json::Json& data,
                                                      std::string_view what);

private:
    void Compile() const;

    std::vector<AnimationClip> clips_;
    std::vector<AnimatorTransition> transitions_;
    // Worked out on first use (a controller is not changed once animators use it).
    mutable bool compiled_ = false;
    mutable std::vector<Step> steps_;
    mutable std::vector<int> next_;
};

}  // namespace sevenfold
