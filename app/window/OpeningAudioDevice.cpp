/*
 * Forwards sound calls to an inner device that is created when the output is ready or first
 * needed. Setting calls go through Apply, which queues them in kept_ until then; calls that need
 * the device at once go through Device, which may block. Both paths meet in Settle, which is const
 * over mutable fields because queries such as HasClip can trigger it. No lock guards this state,
 * so calls must not overlap.
 */
#include "app/window/OpeningAudioDevice.hpp"

#include <chrono>

#include "platform/HeadlessAudio.hpp"
#include "platform/Log.hpp"

namespace sevenfold {

OpeningAudioDevice::OpeningAudioDevice(std::future<std::unique_ptr<OpenAlOutput>> opening)
    : opening_(std::move(opening)) {}

void OpeningAudioDevice::Settle() const {
    // Taking the result leaves the future invalid; one without a result to give counts as no
    // output.
    std::unique_ptr<OpenAlOutput> output =
        opening_.valid() ? opening_.get() : std::unique_ptr<OpenAlOutput>();
    if (output) {
        auto device = std::make_unique<OpenAlAudioDevice>(std::move(output));
        openAl_ = device.get();
        device_ = std::move(device);
    } else {
        Log::Warning("Sound: no sound device could be opened; the game runs silently");
        device_ = std::make_unique<HeadlessAudio>();
    }
    // Replayed in call order, so a snapshot defined before it was chosen is known by then.
    for (const auto& setting : kept_) {
        setting(*device_);
    }
    kept_.clear();
}

bool OpeningAudioDevice::SettleIfOpen() const {
    // A zero wait only asks whether the opening has finished.
    if (device_ == nullptr && (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) ==
                                                        std::future_status::ready)) {
        Settle();
    }
    return device_ != nullptr;
}

AudioDevice& OpeningAudioDevice::Device() const {
    if (device_ == nullptr) {
        Settle();
    }
    return *device_;
}

void OpeningAudioDevice::Apply(std::function<void(AudioDevice&)> setting) {
    // Settling replays the kept settings first, so this one still comes after them.
    if (SettleIfOpen()) {
        setting(*device_);
    } else {
        kept_.push_back(std::move(setting));
    }
}

OpenAlAudioDevice* OpeningAudioDevice::OpenAl() {
    // Called for its effect: openAl_ is null before settling as well as when silent.
    Device();
    return openAl_;
}

void OpeningAudioDevice::Update() {
    if (SettleIfOpen() && openAl_ != nullptr) {
        openAl_->Update();
    }
}

// Never settles the device, so it is false while the opening runs.
bool OpeningAudioDevice::IsTransitioning() const {
    return openAl_ != nullptr && openAl_->IsTransitioning();
}

void OpeningAudioDevice::LoadClip(const std::string& name, std::vector<float> samples,
                                  int sampleRate) {
    // Mutable so the samples can be moved out, which is sound as each setting runs once.
    Apply([name, samples = std::move(samples), sampleRate](AudioDevice& device) mutable {
        device.LoadClip(name, std::move(samples), sampleRate);
    });
}

bool OpeningAudioDevice::HasClip(std::string_view name) const {
    return Device().HasClip(name);
}

VoiceId OpeningAudioDevice::Play(std::string_view clip, float pitch, float volume) {
    return Device().Play(clip, pitch, volume);
}

void OpeningAudioDevice::Stop(VoiceId voice) {
    Device().Stop(voice);
}

bool OpeningAudioDevice::IsPlaying(VoiceId voice) const {
    return Device().IsPlaying(voice);
}

void OpeningAudioDevice::DefineSnapshot(const std::string& name, float volume) {
    Apply([name, volume](AudioDevice& device) { device.DefineSnapshot(name, volume); });
}

void OpeningAudioDevice::TransitionToSnapshot(std::string_view name, float seconds) {
    Apply([name = std::string(name), seconds](AudioDevice& device) {
        device.TransitionToSnapshot(name, seconds);
    });
}

std::string OpeningAudioDevice::CurrentSnapshot() const {
    return Device().CurrentSnapshot();
}

}  // namespace sevenfold
