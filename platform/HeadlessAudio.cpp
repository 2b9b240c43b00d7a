/*
 * Stands in for a sound device by bookkeeping alone. A play makes a voice with an end time taken
 * from the clip's length, and later queries compare that time with the engine clock, so no work is
 * needed when a sound runs out.
 */
#include "platform/HeadlessAudio.hpp"

#include "platform/Engine.hpp"

namespace sevenfold {
namespace {

double RealNow() {
    return Engine::Exists() ? Engine::Current().Clock().RealTime() : 0.0;
}

// Drops the older half of a history that has grown to twice the kept length.
template <typename T>
void Bound(std::vector<T>& history) {
    // Called before each append, so a history peaks at 8192 entries and is then cut to 4096;
    // dropping half at once keeps the cost per entry small.
    if (history.size() >= 2 * HeadlessAudio::kHistory) {
        history.erase(history.begin(),
                      history.begin() + static_cast<std::ptrdiff_t>(HeadlessAudio::kHistory));
    }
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
        // A higher pitch shortens the sound: a 2 s clip at pitch 2 started at 10 s ends at 11 s.
        state.endsAt = RealNow() + it->second / pitch;
    }
    // Voice numbers only grow, so the new one belongs at the end and the first in the map is the
    // oldest.
    voices_.emplace_hint(voices_.end(), voice, state);
    if (voices_.size() > kHistory) {
        voices_.erase(voices_.begin());
    }
    Bound(played_);
    played_.push_back({std::string(clip), pitch, volume, voice});
    return voice;
}

void HeadlessAudio::Stop(VoiceId voice) {
    // Stopping twice, or a voice that ended long ago and was forgotten, records nothing.
    if (voices_.erase(voice) > 0) {
        Bound(stopped_);
        stopped_.push_back(voice);
    }
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.endsAt == 0 || RealNow() < it->second.endsAt);
}

void HeadlessAudio::DefineSnapshot(const std::string& name, float volume) {
    snapshotVolumes_[name] = volume;
}

void HeadlessAudio::TransitionToSnapshot(std::string_view name, float) {
    snapshot_ = std::string(name);
    Bound(snapshots_);
    snapshots_.push_back(snapshot_);
}

// Empties only the records: voices keep playing and the current snapshot stays.
void HeadlessAudio::Clear() {
    played_.clear();
    stopped_.clear();
    snapshots_.clear();
}

}  // namespace sevenfold
