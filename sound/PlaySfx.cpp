#include "sound/PlaySfx.hpp"

#include "platform/RND.hpp"

namespace sevenfold {

void PlaySfx::Awake() {
    if (!source) {
        source = GetComponent<SoundEmitter>();
    }
}

void PlaySfx::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void PlaySfx::Play() {
    SoundEmitter* emitter = source.Get();
    if (emitter == nullptr) {
        return;
    }
    // Drawn even for a silent effect, so the shared generator's sequence does not depend on
    // the sound content.
    emitter->SetPitch(RND::GetFloat(minPitch, maxPitch));
    if (!emitter->Clip().empty()) {
        emitter->Play();
    }
}

}  // namespace sevenfold
