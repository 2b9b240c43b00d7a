#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "sound/PlaySfx.hpp"
#include "sound/SoundItem.hpp"

namespace sevenfold {

// The board's sound effects by event. The game's collection is built from content
// (SoundCollectionContent), holding an effect for each of the four ids.
class SoundCollection : public Component {
public:
    std::vector<SoundItem> collection;

    // The effect of the first item with the id, or nothing when there is none (or its effect
    // has been destroyed).
    PlaySfx* GetSfx(SoundId id) const;
};

}  // namespace sevenfold
