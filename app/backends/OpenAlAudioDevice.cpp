/*
 * Plays named clips on a pool of output sources and moves the master volume between named presets.
 * Play hands out a new number for each sound, and Stop and IsPlaying look the source up by it.
 * Once a newer sound has taken the source, the old number matches nothing, so a late Stop cannot
 * cut off the wrong sound. A timed preset change only records a ramp; the volume moves when Update
 * is called.
 */
#include "app/backends/OpenAlAudioDevice.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Log.hpp"

namespace sevenfold {

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<OpenAlOutput> output)
    : output_(std::move(output)) {
    assert(output_ != nullptr);
    for (int i = 0; i < kVoices; ++i) {
        const OpenAlOutput::SourceId source = output_->AddSource();
        // The pool simply stays smaller when the device runs out of sources.
        if (source == 0) {
            break;
        }
        voices_.push_back({source, 0, {}});
    }
    if (voices_.empty()) {
        Log::Warning("Audio: the sound device gives no voices; sounds are not heard");
    }
}

void OpenAlAudioDevice::LoadClip(const std::string& name, std::vector<float> samples,
                                 int sampleRate) {
    // The old buffer goes before the new upload, so voices still playing it stop, and if the
    // upload is refused the name has no clip at all.
    if (auto it = clips_.find(name); it != clips_.end()) {
        output_->RemoveClip(it->second);
        clips_.erase(it);
    }
    const OpenAlOutput::BufferId buffer = output_->AddClip(PcmClip{sampleRate, std::move(samples)});
    if (buffer == 0) {
        Log::Warning("Audio: the clip \"" + name + "\" is empty or was refused by the device");
        return;
    }
    clips_[name] = buffer;
}

bool OpenAlAudioDevice::HasClip(std::string_view name) const {
    return clips_.contains(name);
}

VoiceId OpenAlAudioDevice::Play(std::string_view clip, float pitch, float volume) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        Log::Warning("Audio: no clip named \"" + std::string(clip) + "\"");
        return 0;
    }
    if (voices_.empty()) {
        return 0;
    }
    // A free voice, else the one that has played longest.
    auto voice = std::find_if(voices_.begin(), voices_.end(),
                              [&](const Voice& v) { return !output_->IsPlaying(v.source); });
    if (voice == voices_.end()) {
        voice =
            std::min_element(voices_.begin(), voices_.end(),
                             [](const Voice& a, const Voice& b) { return a.started < b.started; });
    }
    output_->SetBuffer(voice->source, it->second);
    output_->SetPitch(voice->source, pitch);
    output_->SetGain(voice->source, volume);
    output_->Play(voice->source);
    // Counting starts at 1, since 0 means that nothing was played.
    voice->id = ++lastVoice_;
    voice->started = Clock::now();
    return voice->id;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId id) const {
    if (id == 0) {
        return nullptr;
    }
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    if (const Voice* found = Find(voice)) {
        output_->Stop(found->source);
    }
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* found = Find(voice);
    return found != nullptr && output_->IsPlaying(found->source);
}

void OpenAlAudioDevice::DefineSnapshot(const std::string& name, float volume) {
    snapshots_[name] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void OpenAlAudioDevice::TransitionToSnapshot(std::string_view name, float seconds) {
    auto it = snapshots_.find(name);
    if (it == snapshots_.end()) {
        Log::Warning("Audio: no mix preset named \"" + std::string(name) + "\"");
        return;
    }
    // The preset's name changes at once, even when its volume takes time to arrive.
    snapshot_ = it->first;
    // Written as a negation so that NaN, too, switches at once.
    if (!(seconds > 0)) {
        ramp_.running = false;
        SetVolume(it->second);
        return;
    }
    // Starting from the volume in force avoids a jump when one transition interrupts another.
    ramp_ = {volume_, it->second, seconds, Clock::now(), true};
}

void OpenAlAudioDevice::Update() {
    if (!ramp_.running) {
        return;
    }
    const float elapsed = std::chrono::duration<float>(Clock::now() - ramp_.start).count();
    // Halfway values are linear: from 1 to 0.2 over 2 seconds, 0.5 seconds give a fraction of 0.25
    // and a volume of 0.8. The cap makes a late frame land on the target.
    const float fraction = std::min(elapsed / ramp_.seconds, 1.0f);
    SetVolume(ramp_.from + (ramp_.to - ramp_.from) * fraction);
    ramp_.running = fraction < 1.0f;
}

void OpenAlAudioDevice::SetVolume(float volume) {
    volume_ = volume;
    output_->SetMasterGain(volume);
}

}  // namespace sevenfold
