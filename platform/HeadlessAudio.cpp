#include "platform/HeadlessAudio.hpp"

#include "platform/Engine.hpp"

namespace sevenfold {
namespace {

double RealNow() {
    return Engine::Exists() ? Engine::Current().Clock().RealTime() : 0.0;
}

}  // namespace

void HeadlessAudio::LoadClip(const std::string& name, std::vector<float> samples, int sampleRate) {
    clipSeconds_[name] = sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

bool HeadlessAudio::HasClip(std::string_view name) const {
    return clipSeconds_.contains(name);
}

VoiceId HeadlessAudio::Play(std::string_view clip, float pitch, float volume) {
    VoiceId voice = ++lastVoice_;
    Voice state;
    auto it = clipSeconds_.find(clip);
    if (it != clipSeconds_.end() && pitch > 0) {
        state.endsAt = RealNow() + it->second / pitch;
    }
    voices_[voice] = state;
    played_.push_back({std::string(clip), pitch, volume, voice});
    return voice;
}

void HeadlessAudio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && !it->second.stopped) {
        it->second.stopped = true;
        stopped_.push_back(voice);
    }
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) {
        return false;
    }
    return it->second.endsAt == 0 || RealNow() < it->second.endsAt;
}

void HeadlessAudio::DefineSnapshot(const std::string& name, float volume) {
    snapshotVolumes_[name] = volume;
}

void HeadlessAudio::TransitionToSnapshot(std::string_view name, float) {
    snapshot_ = std::string(name);
    snapshots_.push_back(snapshot_);
}

void HeadlessAudio::Clear() {
    played_.clear();
    stopped_.clear();
    snapshots_.clear();
}

}  // namespace sevenfold
