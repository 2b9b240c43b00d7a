/*
 * Turns the sound effects JSON into a repaired list, and that list into live elements. Load
 * fetches the shared JSON, FromJson fills the effects and collects problem lines, and Load then
 * logs those lines under the file's path. Build and BuildOn read nothing but the finished list, so
 * every repair has to happen in FromJson before them. BuildFromContent runs the whole path in one
 * call.
 */
#include "sound/SoundCollectionContent.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/Element.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Resources.hpp"
#include "platform/SoundEmitter.hpp"
#include "sound/PlaySfx.hpp"
#include "sound/SoundCollection.hpp"

namespace sevenfold {
namespace {

// Expects `pitch` to hold its default on entry. The negated comparison also catches NaN, which a
// plain `pitch <= 0` would let through.
void ReadPitch(const json::Json& entry, std::string_view key, float& pitch, std::string_view what,
               const std::string& label, std::vector<std::string>& problems) {
    json::Read(entry, key, pitch, what);
    if (!(pitch > 0)) {
        problems.push_back(label + ": \"" + std::string(key) + "\" is not above 0; using 1");
        pitch = 1;
    }
}

}  // namespace

SoundCollectionContent SoundCollectionContent::FromJson(const json::Json& object,
                                                        std::string_view what,
                                                        std::vector<std::string>& problems) {
    SoundCollectionContent content;
    // A value that is no object gives end() here, so the next test handles it together with a
    // missing key.
    const auto list = object.is_object() ? object.find("collection") : object.end();
    if (list == object.end() || !list->is_array()) {
        problems.push_back("no \"collection\" list");
    } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json::Json& entry = (*list)[i];
            const std::string position = "effect " + std::to_string(i + 1);
            int id = -1;
            if (!entry.is_object() || !json::Read(entry, "soundId", id, what)) {
                problems.push_back(position + " has no \"soundId\"; left out");
                continue;
            }
            // The range test comes before the cast, so only 0 to 3 ever become a SoundId; -1 or 4
            // is dropped here.
            if (id < 0 || id >= static_cast<int>(kSoundIds.size())) {
                problems.push_back(position + ": unknown \"soundId\" " + std::to_string(id) +
                                   "; left out");
                continue;
            }
            Effect effect;
            effect.soundId = static_cast<SoundId>(id);
            const std::string label = std::string(SoundIdName(effect.soundId));
            // Compares with the effects kept so far. The first entry for an id wins whole: a later
            // one is dropped before its clip or pitches are read.
            const bool repeated =
                std::any_of(content.effects.begin(), content.effects.end(),
                            [&](const Effect& known) { return known.soundId == effect.soundId; });
            if (repeated) {
                problems.push_back(label + " is listed twice; the first one is used");
                continue;
            }
            json::Read(entry, "clip", effect.clip, what);
            if (effect.clip.empty()) {
                problems.push_back(label + " has no \"clip\"; it stays silent");
            }
            ReadPitch(entry, "minPitch", effect.minPitch, what, label, problems);
            ReadPitch(entry, "maxPitch", effect.maxPitch, what, label, problems);
            // Runs after both pitches are repaired, because a repair can itself reverse the range:
            // 0 and 0.5 become 1 and 0.5, then 0.5 and 1.
            if (effect.minPitch > effect.maxPitch) {
                problems.push_back(label + ": \"minPitch\" is above \"maxPitch\"; swapped");
                std::swap(effect.minPitch, effect.maxPitch);
            }
            json::Read(entry, "playOnAwake", effect.playOnAwake, what);
            content.effects.push_back(std::move(effect));
        }
    }
    // Fills the gaps so that Build makes a child for each id. A filler has playOnAwake false,
    // unlike the default of Effect.
    for (SoundId id : kSoundIds) {
        const bool present =
            std::any_of(content.effects.begin(), content.effects.end(),
                        [id](const Effect& effect) { return effect.soundId == id; });
        if (!present) {
            problems.push_back("no effect for " + std::string(SoundIdName(id)) +
                               "; it stays silent");
            content.effects.push_back({id, "", 1, 1, false});
        }
    }
    // Fillers were appended at the end, so a file listing ids 3 and 1 gives 3, 1, 0, 2 before this
    // sort. Ids are unique by now, so ties cannot occur.
    std::sort(content.effects.begin(), content.effects.end(),
              [](const Effect& a, const Effect& b) { return a.soundId < b.soundId; });
    return content;
}

SoundCollectionContent SoundCollectionContent::Load() {
    const std::string file =
        (Resources::ContentRoot() / (std::string(kResourcePath) + ".json")).string();
    const std::string what = "Sound effects (" + file + ")";
    std::vector<std::string> problems;
    // The kept value itself: every screen load reads the effects, so it is not copied each time.
    const std::shared_ptr<const json::Json> data = Resources::LoadShared(kResourcePath);
    // Stands in when nothing could be loaded, so FromJson still produces the four silent effects.
    static const json::Json kNone = json::Json::object();
    SoundCollectionContent content = FromJson(data ? *data : kNone, what, problems);
    if (!data) {
        // Replaces the five lines FromJson gives for an empty object (no list, four absent ids)
        // with the one real cause.
        problems = {"missing or not JSON; every effect stays silent"};
    }
    for (const std::string& problem : problems) {
        Log::Error(what + ": " + problem);
    }
    return content;
}

SoundCollection& SoundCollectionContent::Build(Element& parent) const {
    // Opened before the child is created, so that step is covered too. BuildOn opens its own scope
    // because it can also be called directly.
    Engine::ConstructionScope scope;
    return BuildOn(parent.CreateChild("SoundCollection"));
}

SoundCollection& SoundCollectionContent::BuildOn(Element& root) const {
    Engine::ConstructionScope scope;
    SoundCollection& collection = root.AddComponent<SoundCollection>();
    for (const Effect& effect : effects) {
        Element& element = root.CreateChild(std::string(SoundIdName(effect.soundId)));
        SoundEmitter& emitter = element.AddComponent<SoundEmitter>();
        emitter.SetClip(effect.clip);
        PlaySfx& sfx = element.AddComponent<PlaySfx>();
        sfx.source = emitter;
        sfx.minPitch = effect.minPitch;
        sfx.maxPitch = effect.maxPitch;
        sfx.playOnAwake = effect.playOnAwake;
        // SoundItem holds the effect weakly, so the list does not keep it alive; GetSfx gives null
        // once it is destroyed.
        collection.collection.push_back({effect.soundId, sfx});
    }
    return collection;
}

SoundCollection& SoundCollectionContent::BuildFromContent(Element& parent) {
    return Load().Build(parent);
}

}  // namespace sevenfold
