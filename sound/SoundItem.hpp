#pragma once

#include "platform/WeakRef.hpp"
#include "sound/PlaySfx.hpp"
#include "sound/SoundId.hpp"

namespace sevenfold {

// One entry of a SoundCollection: the effect played for a board event.
struct SoundItem {
    SoundId soundId = SoundId::Click;
    WeakRef<PlaySfx> source;
};

}  // namespace sevenfold
