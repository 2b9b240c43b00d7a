/*
 * Finds the effect for an event by scanning the list in order.
 */
#include "sound/SoundCollection.hpp"

namespace sevenfold {

PlaySfx* SoundCollection::GetSfx(SoundId id) const {
    for (const SoundItem& item : collection) {
        if (item.soundId == id) {
            return item.source.Get();
        }
    }
    return nullptr;
}

}  // namespace sevenfold
