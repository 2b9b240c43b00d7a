#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/backends/OpenAlAudioDevice.hpp"
#include "platform/AudioDevice.hpp"

namespace sevenfold {

// The game's sound device while its output is still being opened on another thread (asking
// the system's sound servers and cards takes longer than anything else the start does), so
// that the game can be made meanwhile: it only keeps the device until it plays.
//
// The first call, or OpenAl(), waits for the opening and settles the device for good: the
// OpenAL device on the output opened, or, with none (no sound card), a silent one, said once
// in the log. Every call then goes to that device.
//
// Made on one thread and used on another (the main thread), never on both at once.
class OpeningAudioDevice : public AudioDevice {
public:
    explicit OpeningAudioDevice(std::future<std::unique_ptr<OpenAlOutput>> opening);

    // The OpenAL device, or nullptr when the game runs silently. Waits for the opening.
    OpenAlAudioDevice* OpenAl();

    void LoadClip(const std::string& name, std::vector<float> samples, int sampleRate) override;
    bool HasClip(std::string_view name) const override;
    VoiceId Play(std::string_view clip, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void DefineSnapshot(const std::string& name, float volume) override;
    void TransitionToSnapshot(std::string_view name, float seconds) override;
    std::string CurrentSnapshot() const override;

private:
    AudioDevice& Device() const;

    mutable std::future<std::unique_ptr<OpenAlOutput>> opening_;
    mutable std::unique_ptr<AudioDevice> device_;
    mutable OpenAlAudioDevice* openAl_ = nullptr;
};

}  // namespace sevenfold
