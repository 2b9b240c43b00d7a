/*
 * Reads animator controllers from JSON and turns their clip and trigger names into numbers for the
 * animator. Loading stores names as they are; the first call to Steps or NextOf resolves them and
 * keeps the result. The resolved steps run parallel to the transitions and the resolved successors
 * parallel to the clips, so one index serves both lists of a pair.
 */
#include "platform/AnimatorController.hpp"

#include <cmath>

#include "platform/Animator.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// An unknown name gives nothing, which makes FromJson reject the controller.
std::optional<AnimatedProperty> PropertyNamed(const std::string& name) {
    if (name == "position") {
        return AnimatedProperty::Position;
    }
    if (name == "scale") {
        return AnimatedProperty::Scale;
    }
    if (name == "alpha") {
        return AnimatedProperty::Alpha;
    }
    return std::nullopt;
}

// Values after the time that a key of the property must hold: alpha 1, position 2, scale 3.
std::size_t ValuesNeeded(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Alpha:
            return 1;
        case AnimatedProperty::Position:
            return 2;
        case AnimatedProperty::Scale:
            return 3;
    }
    return 3;
}

// A key short of values would animate the missing ones to 0: a scale of 0 leaves bricks the
// board cannot place.
bool ReadKey(const json::Json& key, AnimatedProperty property, Keyframe& out) {
    // The extra one is the time: a position key needs three entries, such as [0.5, 10, 20].
    if (!key.is_array() || key.size() < ValuesNeeded(property) + 1) {
        return false;
    }
    float values[4] = {0, 0, 0, 0};
    // Optional entries up to the fourth must be finite numbers too, so a position key [0, 1, 2,
    // "x"] is refused. Later entries are ignored.
    for (std::size_t i = 0; i < key.size() && i < 4; ++i) {
        if (!key[i].is_number() || !std::isfinite(key[i].get<float>())) {
            return false;
        }
        values[i] = key[i].get<float>();
    }
    out.time = values[0];
    out.value = {values[1], values[2], values[3]};
    return true;
}

}  // namespace

const AnimationClip* AnimatorController::Clip(std::string_view clipName) const {
    for (const auto& clip : clips_) {
        if (clip.name == clipName) {
            return &clip;
        }
    }
    return nullptr;
}

// Of clips with the same name the first wins, as in Clip, so both lookups agree.
int AnimatorController::ClipIndex(std::string_view clipName) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == clipName) {
            return static_cast<int>(i);
        }
    }
    return kNoClip;
}

int AnimatorController::NextOf(int index) const {
    Compile();
    // Indexes outside the list are answered with kNoClip, so callers can pass a clip index that
    // was never found.
    return index >= 0 && index < static_cast<int>(next_.size()) ? next_[index] : kNoClip;
}

const std::vector<AnimatorController::Step>& AnimatorController::Steps() const {
    Compile();
    return steps_;
}

void AnimatorController::Compile() const {
    // The work is done once, although the method is const. The stored indices are positions in
    // clips_ and hold only while that list keeps its order.
    if (compiled_) {
        return;
    }
    steps_.clear();
    for (const AnimatorTransition& t : transitions_) {
        // An empty from-name matches whatever clip is playing. A name that is not in the list
        // becomes kNoClip, which the animator takes as a sign to compare names instead.
        steps_.push_back({Animator::ParameterId(t.trigger),
                          t.from.empty() ? kAnyClip : ClipIndex(t.from), ClipIndex(t.to)});
    }
    next_.clear();
    for (const AnimationClip& clip : clips_) {
        // A successor that names no clip counts as none, so the clip holds its last pose.
        next_.push_back(clip.next.empty() ? kNoClip : ClipIndex(clip.next));
    }
    compiled_ = true;
}

std::optional<AnimatorController> AnimatorController::FromJson(const json::Json& data,
                                                               std::string_view what) {
    // Logs the reason and yields the empty result, so one bad clip, track or key drops the whole
    // controller instead of leaving it half loaded.
    auto fail = [&](std::string_view why) {
        Log::Warning("Animator controller " + std::string(what) + ": " + std::string(why));
        return std::nullopt;
    };
    if (!data.is_object()) {
        return fail("not an object");
    }
    AnimatorController controller;
    controller.name = std::string(what);
    json::Read(data, "default", controller.defaultClip, what);
    if (data.contains("clips")) {
        if (!data["clips"].is_array()) {
            return fail("\"clips\" is not a list");
        }
        for (const auto& c : data["clips"]) {
            if (!c.is_object()) {
                return fail("a clip is not an object");
            }
            AnimationClip clip;
            json::Read(c, "name", clip.name, what);
            json::Read(c, "duration", clip.duration, what);
            // Written as a negated comparison so that NaN, which fails every ordering test, is
            // refused as well.
            if (!(clip.duration >= 0) || !std::isfinite(clip.duration)) {
                return fail("a clip's duration is below 0");
            }
            json::Read(c, "loop", clip.loop, what);
            json::Read(c, "next", clip.next, what);
            // A clip may go without tracks: it poses nothing but still runs for its duration,
            // which can serve as a delay before its next clip.
            if (c.contains("tracks") && c["tracks"].is_array()) {
                for (const auto& t : c["tracks"]) {
                    AnimationTrack track;
                    std::string property;
                    json::Read(t, "path", track.path, what);
                    json::Read(t, "property", property, what);
                    auto kind = PropertyNamed(property);
                    if (!kind) {
                        return fail("unknown property \"" + property + "\"");
                    }
                    track.property = *kind;
                    // A track without keys would sample as zero, which for a scale would make the
                    // element vanish.
                    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
                        return fail("a track has no keys");
                    }
                    {
                        for (const auto& k : t["keys"]) {
                            Keyframe key;
                            if (!ReadKey(k, track.property, key)) {
                                return fail("a key is not a list of enough finite numbers");
                            }
                            if (track.property == AnimatedProperty::Alpha) {
                                // Clears the unused values so that keys compare by alpha alone.
                                // Otherwise [0, 1, 5] and [1, 1, 6] would differ, and a loop whose
                                // alpha stays at 1 would count as animating.
                                key.value = {key.value.x, 0, 0};
                            }
                            track.keys.push_back(key);
                        }
                    }
                    clip.tracks.push_back(std::move(track));
                }
            }
            controller.AddClip(std::move(clip));
        }
    }
    // Without a list of transitions the controller still loads, and triggers then have no effect.
    // The order in the list is the priority: the animator takes the first one that fits.
    if (data.contains("transitions") && data["transitions"].is_array()) {
        for (const auto& t : data["transitions"]) {
            AnimatorTransition transition;
            // Names are not checked against the clips here; Compile looks them up later.
            json::Read(t, "from", transition.from, what);
            json::Read(t, "trigger", transition.trigger, what);
            json::Read(t, "to", transition.to, what);
            controller.AddTransition(std::move(transition));
        }
    }
    return controller;
}

}  // namespace sevenfold
