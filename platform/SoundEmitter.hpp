#pragma once

#include <string>

#include "platform/AudioDevice.hpp"
#include "platform/Component.hpp"

namespace sevenfold {

// A sound source on an element: one clip at a pitch and volume, played through
// Services::Audio(). Playing again restarts the clip (the previous voice stops). Its voice
// stops when the component is disabled or destroyed.
class SoundEmitter : public Component {
public:
    const std::string& Clip() const { return clip_; }
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }

    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }

private:
    std::string clip_;
    float pitch_ = 1;
    float volume_ = 1;
    VoiceId voice_ = 0;
};

}  // namespace sevenfold
