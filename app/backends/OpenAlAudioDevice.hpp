#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/backends/OpenAlOutput.hpp"
#include "platform/AudioDevice.hpp"

namespace sevenfold {

// The game's sound device on OpenAL.
//
// Implemented: clips by name (mono float samples, uploaded once); voices from a pool of
// kVoices sources, so up to that many sounds overlap and a new play takes the oldest voice
// when all are busy; pitch and volume per voice; mix presets as master volumes with
// transitions at once or over time (ramped in Update); a device opened at start or, for
// tests, a loopback device rendered on demand.
// Missing: streaming music, positional sound, changing the output device while running.
//
// Main thread only.
class OpenAlAudioDevice : public AudioDevice {
public:
    static constexpr int kVoices = 24;

    // Plays on `output`, which must not be null.
    explicit OpenAlAudioDevice(std::unique_ptr<OpenAlOutput> output);

    void LoadClip(const std::string& name, std::vector<float> samples, int sampleRate) override;
    bool HasClip(std::string_view name) const override;
    VoiceId Play(std::string_view clip, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void DefineSnapshot(const std::string& name, float volume) override;
    void TransitionToSnapshot(std::string_view name, float seconds) override;
    std::string CurrentSnapshot() const override { return snapshot_; }

    // Advances a running transition (call once per frame; counts real time).
    void Update();
    // A transition is running: the frame loop must keep calling Update.
    bool IsTransitioning() const { return ramp_.running; }
    // The master volume in force.
    float MasterVolume() const { return volume_; }
    OpenAlOutput& Output() { return *output_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Voice {
        OpenAlOutput::SourceId source = 0;
        VoiceId id = 0;
        Clock::time_point started;
    };
    struct Ramp {
        float from = 1;
        float to = 1;
        float seconds = 0;
        Clock::time_point start;
        bool running = false;
    };

    const Voice* Find(VoiceId id) const;
    void SetVolume(float volume);

    std::unique_ptr<OpenAlOutput> output_;
    std::map<std::string, OpenAlOutput::BufferId, std::less<>> clips_;
    std::vector<Voice> voices_;
    std::map<std::string, float, std::less<>> snapshots_;
    std::string snapshot_;
    float volume_ = 1;
    Ramp ramp_;
    VoiceId lastVoice_ = 0;
};

}  // namespace sevenfold
