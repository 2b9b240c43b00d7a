/*
 * Samples a track by interpolating between the two keys around the requested time.
 */
#include "platform/AnimationClip.hpp"

namespace sevenfold {

Float3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // After the first key, two keys sharing a time make a jump: the later one holds from that
        // time.
        if (time < b.time) {
            float span = b.time - a.time;
            float f = span > 0 ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * f;
        }
    }
    return keys.back().value;
}

}  // namespace sevenfold
