#pragma once

#include <string>
#include <vector>

#include "platform/Float3.hpp"

namespace sevenfold {

enum class AnimatedProperty {
    Position,  // anchored position (x, y)
    Scale,     // local scale (x, y, z)
    Alpha,     // the AlphaGroup alpha (x)
};

struct Keyframe {
    float time = 0;  // seconds of game time from the clip's start
    Float3 value;
};

// One property of one element over time, linear between keyframes (held before the first and
// after the last).
struct AnimationTrack {
    // The animated element, relative to the animator's ("" for the animator's own).
    std::string path;
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;  // ascending times

    Float3 Sample(float time) const;
};

// A named clip: tracks over a duration. A looping clip starts over at its end; otherwise it
// holds its last pose or, when next names another clip, goes on to that one.
struct AnimationClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::string next;
    std::vector<AnimationTrack> tracks;
};

}  // namespace sevenfold
