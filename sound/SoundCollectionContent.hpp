#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.hpp"
#include "sound/SoundId.hpp"

namespace sevenfold {

class Element;
class SoundCollection;

// The game's board sound effects as content, at "Sounds/SoundCollection"
// (content/Sounds/SoundCollection.json):
//   {"collection":[{"soundId":1,"clip":"Sfx/Landing","minPitch":0.9,"maxPitch":1.1,
//                   "playOnAwake":false}, ...]}
// Clips are named; the audio device of the app makes them. Missing keys keep PlaySfx's
// defaults (pitch 1, playOnAwake true).
struct SoundCollectionContent {
    struct Effect {
        SoundId soundId = SoundId::Click;
        std::string clip;
        float minPitch = 1;
        float maxPitch = 1;
        bool playOnAwake = true;
    };

    // One effect per id, in id order, once loaded.
    std::vector<Effect> effects;

    static constexpr std::string_view kResourcePath = "Sounds/SoundCollection";

    // Reads the content form. Unusable entries (no object, an unknown or repeated id) are left
    // out, a pitch not above 0 reads as 1 and a reversed range is turned round; an id without
    // an entry gets a silent effect (no clip). One line per problem goes to `problems`.
    static SoundCollectionContent FromJson(const json::Json& object, std::string_view what,
                                           std::vector<std::string>& problems);
    // Reads the content through Resources; each problem is logged as an error naming the file.
    static SoundCollectionContent Load();

    // Builds under `parent` an element "SoundCollection" holding the SoundCollection and, per
    // effect, a child named after its id with a SoundEmitter (the clip) and a PlaySfx. The
    // components wake once everything is set, so an effect with playOnAwake false stays quiet.
    SoundCollection& Build(Element& parent) const;
    // The same on `root` itself: the collection on it, the effects as its children.
    SoundCollection& BuildOn(Element& root) const;

    // Load().Build(parent): the game's sound collection, ready for the board.
    static SoundCollection& BuildFromContent(Element& parent);
};

}  // namespace sevenfold
