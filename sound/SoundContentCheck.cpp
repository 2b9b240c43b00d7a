/*
 * Checks the two sound content files and reports what it finds through the given ContentCheck.
 * Both checks stop at a root that is no object, but step over a bad list entry and go on with the
 * next. While walking its list, each gathers the ids or names it meets in a set. That set is used
 * after the walk, to find absent ids or to resolve snapshot references, so the walk has to come
 * first.
 */
#include "sound/SoundContentCheck.hpp"

#include <set>
#include <string>

#include "sound/SoundId.hpp"

namespace sevenfold {
namespace {

using Need = ContentCheck::Need;

// Tighter than the loader, which keeps any pitch above 0: a pitch of 5 is out of range here, yet
// FromJson would use it.
constexpr double kLowestPitch = 0.05;
constexpr double kHighestPitch = 4;

void CheckState(const json::Json& data, std::string_view key,
                const std::set<std::string, std::less<>>& snapshots, ContentCheck& check) {
    const json::Json* state = check.Object(data, "", key, Need::Expected, "the built-in state");
    if (state == nullptr) {
        return;
    }
    const std::string field(key);
    // The name is looked up only when a string came back. With no usable snapshots the set is
    // empty, so any name given here draws the warning.
    if (const json::Json* snapshot =
            check.String(*state, field, "snapshot", Need::Expected, "", true);
        snapshot && !snapshots.contains(snapshot->get<std::string>())) {
        check.Warning(ContentCheck::Field(field, "snapshot"),
                      "names no snapshot of \"snapshots\"; using the built-in one");
    }
    check.String(*state, field, "sprite", Need::Expected, "", true);
}

}  // namespace

void CheckSoundCollection(const json::Json& data, ContentCheck& check) {
    if (!data.is_object()) {
        check.Error("(the file)", "must be a JSON object");
        return;
    }
    std::set<int> ids;
    // The bounds follow kSoundIds: at least 4 entries, one per id, and at most 16.
    const json::Json* list = check.List(data, "", "collection", Need::Required, kSoundIds.size(),
                                        4 * kSoundIds.size(), "");
    if (list == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json::Json& entry = (*list)[i];
        const std::string field = ContentCheck::Item("collection", i);
        if (!entry.is_object()) {
            check.Error(field, "must be an object");
            continue;
        }
        // insert() reports false in `second` for an id already in the set, which marks the repeat.
        // A null result adds nothing, so that id can still be reported as absent below.
        if (const json::Json* id = check.Int(entry, field, "soundId", Need::Required, 0, 0,
                                             static_cast<int>(kSoundIds.size()) - 1);
            id && !ids.insert(id->get<int>()).second) {
            check.Error(ContentCheck::Field(field, "soundId"), "is listed twice");
        }
        check.String(entry, field, "clip", Need::Expected, "", true);
        const json::Json* low =
            check.Number(entry, field, "minPitch", Need::Expected, 1, kLowestPitch, kHighestPitch);
        const json::Json* high =
            check.Number(entry, field, "maxPitch", Need::Expected, 1, kLowestPitch, kHighestPitch);
        // Compared only when both values came back. Equal pitches pass, which gives a fixed pitch.
        if (low && high && low->get<double>() > high->get<double>()) {
            check.Error(ContentCheck::Field(field, "minPitch"), "must not be above maxPitch");
        }
        check.Bool(entry, field, "playOnAwake", Need::Optional, true);
    }
    // Finds gaps that the entry count cannot show: ids 0, 1, 1, 3 make four entries, but Merging
    // (2) is still absent.
    for (SoundId id : kSoundIds) {
        if (!ids.contains(static_cast<int>(id))) {
            check.Error("collection", "has no entry for " + std::string(SoundIdName(id)) +
                                          " (soundId " + std::to_string(static_cast<int>(id)) +
                                          ")");
        }
    }
}

void CheckSfxMixer(const json::Json& data, ContentCheck& check) {
    if (!data.is_object()) {
        check.Error("(the file)", "must be a JSON object");
        return;
    }
    // The transparent comparator matches the set type CheckState takes.
    std::set<std::string, std::less<>> names;
    if (const json::Json* list = check.List(data, "", "snapshots", Need::Required, 1, 16, "")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json::Json& entry = (*list)[i];
            const std::string field = ContentCheck::Item("snapshots", i);
            if (!entry.is_object()) {
                check.Error(field, "must be an object");
                continue;
            }
            if (const json::Json* name =
                    check.String(entry, field, "name", Need::Required, "", true);
                name && !names.insert(name->get<std::string>()).second) {
                check.Error(ContentCheck::Field(field, "name"), "names another snapshot too");
            }
            check.Number(entry, field, "volume", Need::Expected, 1, 0, 1);
        }
    }
    // Has to follow the loop, since only then does `names` hold each snapshot that a state may
    // refer to.
    CheckState(data, "sfxOn", names, check);
    CheckState(data, "sfxOff", names, check);
}

}  // namespace sevenfold
