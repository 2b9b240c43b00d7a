#pragma once

#include "platform/Component.hpp"
#include "platform/SoundEmitter.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// A sound effect: plays its emitter's clip at a pitch drawn anew for every play, so repeated
// effects do not sound mechanical.
class PlaySfx : public Component {
public:
    // The emitter played; when not set, the one on this element at Awake.
    WeakRef<SoundEmitter> source;
    // Pitch factors (1 = as recorded), drawn uniformly between them, both included.
    float minPitch = 1;
    float maxPitch = 1;
    // Play each time the component is enabled (OnEnable, before its Start).
    bool playOnAwake = true;

    // Sets the emitter's pitch and starts it; a clip still playing starts over. Nothing
    // happens without an emitter; an emitter without a clip (a silent stand-in for a missing
    // effect) takes the pitch but is not started.
    void Play();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace sevenfold
