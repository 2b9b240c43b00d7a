/*
 * Walks an animator's JSON from the outside in and reports each problem to the ContentCheck under
 * the path of its field, going on after most errors so that one run can show several. Clips come
 * first: their names are gathered in a set, and their "next" names are held back until that set is
 * complete. The default clip and the transitions are then looked up in it. Last, the caller's
 * triggers are matched against those the transitions use, so the order of these steps matters.
 */
#include "platform/AnimatorControllerCheck.hpp"

#include <set>
#include <string>

namespace sevenfold {
namespace {

using Need = ContentCheck::Need;

// Upper limits for one file: clips, tracks of a clip, keys of a track, seconds of a clip, and the
// size of a position or scale value on either side of 0.
constexpr std::size_t kMaxClips = 256;
constexpr std::size_t kMaxTracks = 64;
constexpr std::size_t kMaxKeys = 256;
constexpr double kMaxDuration = 60;
constexpr double kMaxMagnitude = 10000;

// Values after the time a key of the property holds: fewest and most.
std::pair<std::size_t, std::size_t> ValueCount(const std::string& property) {
    if (property == "alpha") {
        return {1, 1};
    }
    if (property == "position") {
        return {2, 3};
    }
    // Only "scale" gets here from CheckTrack, which turns other names away before it looks at the
    // keys.
    return {3, 3};
}

// Expects a property name CheckTrack has accepted. The duration is the upper bound for key times,
// so a clip of duration 0 can only hold keys at time 0.
void CheckKeys(const json::Json& keys, const std::string& field, const std::string& property,
               double duration, ContentCheck& check) {
    const auto [fewest, most] = ValueCount(property);
    // 0 is also the lowest time allowed, so the first key cannot fail the order test.
    double previous = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const json::Json& key = keys[k];
        const std::string keyField = ContentCheck::Item(field, k);
        // The time takes one place besides the values: a position key has 3 or 4 entries, an alpha
        // key exactly 2. A key of the wrong shape is skipped whole and leaves the previous time as
        // it was.
        if (!key.is_array() || key.size() < fewest + 1 || key.size() > most + 1) {
            check.Error(keyField, "must be [time, " + std::to_string(fewest) +
                                      (fewest == most ? "" : " or " + std::to_string(most)) +
                                      " values] for " + property);
            continue;
        }
        // The time is read as a number only once it has passed this test; one that fails takes no
        // part in the order.
        if (check.IsNumberIn(key[0], ContentCheck::Item(keyField, 0), 0, duration)) {
            // Equal times pass, so two keys may share a moment.
            if (key[0].get<double>() < previous) {
                check.Error(keyField, "time must not be before the previous key's");
            }
            // Moves on even after an order error, so times 0, 0.2, 0.1, 0.15 give one error, for
            // 0.1, and not a second for 0.15.
            previous = key[0].get<double>();
        }
        const double low = property == "alpha" ? 0 : -kMaxMagnitude;
        const double high = property == "alpha" ? 1 : kMaxMagnitude;
        for (std::size_t v = 1; v < key.size(); ++v) {
            check.IsNumberIn(key[v], ContentCheck::Item(keyField, v), low, high);
        }
    }
}

void CheckTrack(const json::Json& track, const std::string& field, double duration,
                ContentCheck& check) {
    if (!track.is_object()) {
        check.Error(field, "must be an object");
        return;
    }
    check.String(track, field, "path", Need::Optional, "", false);
    const json::Json* property = check.String(track, field, "property", Need::Required, "", true);
    std::string name;
    if (property) {
        name = property->get<std::string>();
        if (name != "position" && name != "scale" && name != "alpha") {
            check.Error(ContentCheck::Field(field, "property"),
                        "must be \"position\", \"scale\" or \"alpha\"");
            return;
        }
    }
    // The list itself is checked even when the property could not be read; its keys are not, as
    // the number of values they need depends on the property.
    const json::Json* keys = check.List(track, field, "keys", Need::Required, 1, kMaxKeys, "");
    if (keys && property) {
        CheckKeys(*keys, ContentCheck::Field(field, "keys"), name, duration, check);
    }
}

}  // namespace

void CheckAnimatorController(const json::Json& data,
                             std::initializer_list<std::string_view> triggers,
                             ContentCheck& check) {
    if (!data.is_object()) {
        check.Error("(the file)", "must be a JSON object");
        return;
    }
    std::set<std::string, std::less<>> names;
    std::vector<std::pair<std::string, std::string>> nexts;
    if (const json::Json* clips = check.List(data, "", "clips", Need::Required, 1, kMaxClips, "")) {
        for (std::size_t c = 0; c < clips->size(); ++c) {
            const json::Json& clip = (*clips)[c];
            const std::string field = ContentCheck::Item("clips", c);
            if (!clip.is_object()) {
                check.Error(field, "must be an object");
                continue;
            }
            // insert reports false for a name already in the set. The name stays there, so
            // references to it still resolve.
            if (const json::Json* name =
                    check.String(clip, field, "name", Need::Required, "", true);
                name && !names.insert(name->get<std::string>()).second) {
                check.Error(ContentCheck::Field(field, "name"), "names another clip too");
            }
            const json::Json* durationValue =
                check.Number(clip, field, "duration", Need::Expected, 0, 0, kMaxDuration);
            // With no duration to read, 0 stands in: a looping clip is then refused, and key times
            // are held to 0.
            const double duration = durationValue ? durationValue->get<double>() : 0;
            if (const json::Json* loop = check.Bool(clip, field, "loop", Need::Optional, false);
                loop && loop->get<bool>() && !(duration > 0)) {
                check.Error(ContentCheck::Field(field, "duration"),
                            "must be above 0 for a looping clip");
            }
            if (const json::Json* next =
                    check.String(clip, field, "next", Need::Optional, "", false);
                next && !next->get<std::string>().empty()) {
                // Kept with its field path for later, since a clip may go on to one further down
                // the list, which is not in the set yet.
                nexts.emplace_back(ContentCheck::Field(field, "next"), next->get<std::string>());
            }
            if (const json::Json* tracks =
                    check.List(clip, field, "tracks", Need::Optional, 0, kMaxTracks, "none")) {
                for (std::size_t t = 0; t < tracks->size(); ++t) {
                    CheckTrack((*tracks)[t], ContentCheck::Item(field + ".tracks", t), duration,
                               check);
                }
            }
        }
    }
    // An empty name passes: it stands for any state in "from" and for no clip in "next".
    const auto mustNameClip = [&](const std::string& field, const std::string& name) {
        if (!name.empty() && !names.contains(name)) {
            check.Error(field, "names no clip (\"" + name + "\")");
        }
    };
    for (const auto& [field, name] : nexts) {
        mustNameClip(field, name);
    }
    if (const json::Json* def = check.String(data, "", "default", Need::Expected, "", false)) {
        mustNameClip("default", def->get<std::string>());
    }
    // std::less<> lets the set be searched with the string_view triggers directly.
    std::set<std::string, std::less<>> started;
    if (const json::Json* transitions =
            check.List(data, "", "transitions", Need::Optional, 0, kMaxClips * 4, "none")) {
        for (std::size_t t = 0; t < transitions->size(); ++t) {
            const json::Json& transition = (*transitions)[t];
            const std::string field = ContentCheck::Item("transitions", t);
            if (!transition.is_object()) {
                check.Error(field, "must be an object");
                continue;
            }
            if (const json::Json* from =
                    check.String(transition, field, "from", Need::Optional, "", false)) {
                mustNameClip(ContentCheck::Field(field, "from"), from->get<std::string>());
            }
            if (const json::Json* trigger =
                    check.String(transition, field, "trigger", Need::Required, "", true)) {
                // Counted even when the transition's "from" or "to" is wrong, so that mistake does
                // not also bring up the missing trigger error below.
                started.insert(trigger->get<std::string>());
            }
            if (const json::Json* to =
                    check.String(transition, field, "to", Need::Required, "", true)) {
                mustNameClip(ContentCheck::Field(field, "to"), to->get<std::string>());
            }
        }
    }
    for (std::string_view trigger : triggers) {
        if (!started.contains(trigger)) {
            check.Error("transitions", "no transition starts on the trigger \"" +
                                           std::string(trigger) + "\", which the game sets");
        }
    }
}

}  // namespace sevenfold
