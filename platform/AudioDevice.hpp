#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sevenfold {

using VoiceId = std::uint64_t;

// The sound device: named clips, voices that play them, and a mixer with named mix presets
// (snapshots). Main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Registers mono samples (-1..1) at a sample rate (Hz) under a name, replacing any
    // earlier clip of that name.
    virtual void LoadClip(const std::string& name, std::vector<float> samples, int sampleRate) = 0;
    virtual bool HasClip(std::string_view name) const = 0;

    // Starts a clip. pitch: playback speed factor (1 = as recorded; 2 = an octave up and half
    // as long); volume 0..1. Returns the voice, or 0 (with a warning) for an unknown clip.
    virtual VoiceId Play(std::string_view clip, float pitch, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True until the voice has been stopped or has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // A mix preset: the master volume (0..1) it sets.
    virtual void DefineSnapshot(const std::string& name, float volume) = 0;
    // Moves the mixer to the preset over the given seconds (0: at once). Unknown names are
    // logged and ignored.
    virtual void TransitionToSnapshot(std::string_view name, float seconds) = 0;
    virtual std::string CurrentSnapshot() const = 0;
};

}  // namespace sevenfold
