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
    if (emitter == nullptr || emitter->Clip().empty()) {
        return;
    }
    emitter->SetPitch(RND::GetFloat(minPitch, maxPitch));
    emitter->Play();
}

}  // namespace sevenfold
