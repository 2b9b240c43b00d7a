#include "app/window/GameClips.hpp"

#include <set>

#include "app/backends/ClipSynth.hpp"
#include "platform/AudioDevice.hpp"
#include "sound/SoundCollectionContent.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold {

void LoadGameClips(AudioDevice& audio, const std::vector<std::string>& gameIds) {
    std::set<std::string> names;
    for (const auto& effect : SoundCollectionContent::Load().effects) {
        if (!effect.clip.empty()) {
            names.insert(effect.clip);
        }
    }
    for (const std::string& id : gameIds) {
        for (const auto& theme : ThemesCollection::Load(id).themes) {
            if (theme && !theme->diceSound.empty()) {
                names.insert(theme->diceSound);
            }
        }
    }
    for (const std::string& name : names) {
        PcmClip clip = ClipSynth::Make(name);
        audio.LoadClip(name, std::move(clip.samples), clip.sampleRate);
    }
}

}  // namespace sevenfold
