#pragma once

#include "platform/ContentCheck.hpp"

namespace sevenfold {

// Checks "Sounds/SoundCollection" whole: "collection" (required) holds one entry for each of
// the four board events, each with "soundId" (required, 0 to 3, once), "clip" (expected; a
// missing clip leaves the event silent), "minPitch" and "maxPitch" (expected, 0.05 to 4,
// default 1, min not above max) and "playOnAwake" (optional).
void CheckSoundCollection(const json::Json& data, ContentCheck& check);

// Checks "Sounds/Mixer" whole: "snapshots" (required, 1 to 16) with unique "name"s (required)
// and "volume"s (expected, 0 to 1, default 1); "sfxOn" and "sfxOff" (expected) with a
// "snapshot" that names one of them (otherwise the built-in SfxOn / SfxOff is used: a warning)
// and a "sprite" (expected picture name).
void CheckSfxMixer(const json::Json& data, ContentCheck& check);

}  // namespace sevenfold
