#include "app/window/OpeningAudioDevice.hpp"

#include "platform/HeadlessAudio.hpp"
#include "platform/Log.hpp"

namespace sevenfold {

OpeningAudioDevice::OpeningAudioDevice(std::future<std::unique_ptr<OpenAlOutput>> opening)
    : opening_(std::move(opening)) {}

AudioDevice& OpeningAudioDevice::Device() const {
    if (device_ == nullptr) {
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
    }
    return *device_;
}

OpenAlAudioDevice* OpeningAudioDevice::OpenAl() {
    Device();
    return openAl_;
}

void OpeningAudioDevice::LoadClip(const std::string& name, std::vector<float> samples,
                                  int sampleRate) {
    Device().LoadClip(name, std::move(samples), sampleRate);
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
    Device().DefineSnapshot(name, volume);
}

void OpeningAudioDevice::TransitionToSnapshot(std::string_view name, float seconds) {
    Device().TransitionToSnapshot(name, seconds);
}

std::string OpeningAudioDevice::CurrentSnapshot() const {
    return Device().CurrentSnapshot();
}

}  // namespace sevenfold
