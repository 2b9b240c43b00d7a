#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/backends/OpenAlAudioDevice.hpp"
#include "platform/AudioDevice.hpp"

namespace sevenfold {

// The game's sound device while its output is still being opened on another thread (asking
// the system's sound servers and cards takes longer than anything else the start does, and
// far longer on a busy machine), so that neither the game's making nor its first frame waits
// for it.
//
// The device settles once for good: to the OpenAL device on the output opened, or, with none
// (no sound card), to a silent one, said once in the log. It settles as soon as the opening
// is done when Update runs (once a frame) or a setting call comes, and waits for the opening
// when a call needs an answer (HasClip, Play, Stop, IsPlaying, CurrentSnapshot) or OpenAl is
// asked. Settings made before (clips loaded, mix presets defined and chosen) are kept and
// handed to the device, in their order, when it settles.
//
// Made on one thread and used on another (the main thread), never on both at once.
class OpeningAudioDevice : public AudioDevice {
public:
    explicit OpeningAudioDevice(std::future<std::unique_ptr<OpenAlOutput>> opening);

    // The OpenAL device, or nullptr when the game runs silently. Waits for the opening.
    OpenAlAudioDevice* OpenAl();
    // Once a frame: settles the device when the opening is done, and advances a running
    // transition of the mixer (OpenAlAudioDevice::Update).
    void Update();
    // A mixer transition is running: the frame loop must keep calling Update.
    bool IsTransitioning() const;

    void LoadClip(const std::string& name, std::vector<float> samples, int sampleRate) override;
    bool HasClip(std::string_view name) const override;
    VoiceId Play(std::string_view clip, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void DefineSnapshot(const std::string& name, float volume) override;
    void TransitionToSnapshot(std::string_view name, float seconds) override;
    std::string CurrentSnapshot() const override;

private:
    // The device, waiting for the opening if it is not settled yet.
    AudioDevice& Device() const;
    // Settles when the opening is done, without waiting; whether the device is settled.
    bool SettleIfOpen() const;
    void Settle() const;
    // Hands a setting to the device, or keeps it until the device settles.
    void Apply(std::function<void(AudioDevice&)> setting);

    mutable std::future<std::unique_ptr<OpenAlOutput>> opening_;
    mutable std::unique_ptr<AudioDevice> device_;
    mutable OpenAlAudioDevice* openAl_ = nullptr;
    mutable std::vector<std::function<void(AudioDevice&)>> kept_;
};

}  // namespace sevenfold
