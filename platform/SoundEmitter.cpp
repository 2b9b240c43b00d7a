/*
 * Tracks at most one voice per emitter, where 0 means none, and asks the audio device whether it
 * still plays before stopping it.
 */
#include "platform/SoundEmitter.hpp"

#include "platform/Services.hpp"

namespace sevenfold {

void SoundEmitter::Play() {
    Stop();
    voice_ = Services::Audio().Play(clip_, pitch_, volume_);
}

void SoundEmitter::Stop() {
    if (IsPlaying()) {
        Services::Audio().Stop(voice_);
    }
    voice_ = 0;
}

bool SoundEmitter::IsPlaying() const {
    return voice_ != 0 && Services::Audio().IsPlaying(voice_);
}

}  // namespace sevenfold
