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

    void AddClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }
    void AddTransition(AnimatorTransition transition) {
        transitions_.push_back(std::move(transition));
    }
    const AnimationClip* Clip(std::string_view clipName) const;
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

    // Nothing, with a warning naming what, when the text's shape is wrong: among others a clip
    // with a negative duration, a track without keys or a key short of its property's values.
    // AnimatorControllerCheck is the whole check content is held to at start.
    static std::optional<AnimatorController> FromJson(const json::Json& data,
                                                      std::string_view what);

private:
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorTransition> transitions_;
};

}  // namespace sevenfold
