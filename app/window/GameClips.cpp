/*
 * Collects clip names from the sound collection and the games' themes in a set, which drops
 * duplicates and empty names never enter.
 */
#include "app/window/GameClips.hpp"

#include <set>

#include "sound/SoundCollectionContent.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold {

std::vector<std::string> GameClipNames(const std::vector<std::string>& gameIds) {
    std::set<std::string> names;
    for (const auto& effect : SoundCollectionContent::Load().effects) {
        if (!effect.clip.empty()) {
            names.insert(effect.clip);
        }
    }
    for (const std::string& id : gameIds) {
        for (const auto& theme : ThemesCollection::Load(id).themes) {
            // A theme entry may be null, so it is tested before its sound is read.
            if (theme && !theme->diceSound.empty()) {
                names.insert(theme->diceSound);
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace sevenfold
