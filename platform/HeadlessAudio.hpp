#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/AudioDevice.hpp"

namespace sevenfold {

// An audio device that plays nothing and writes down what was asked of it, for tests and for
// machines without sound. Clips need not be loaded: every play is recorded. A voice counts as
// playing until stopped or, for a loaded clip, until its length (at its pitch) has passed in
// real time on the engine clock. Snapshots need not be defined.
//
// A long headless run (simulate) plays millions of sounds, so memory is bounded: only the
// latest kHistory voices are kept (an older one counts as ended), and each history keeps at
// least its latest kHistory entries.
class HeadlessAudio : public AudioDevice {
public:
    struct PlayRecord {
        std::string clip;
        float pitch = 1;
        float volume = 1;
        VoiceId voice = 0;
    };

    void LoadClip(const std::string& name, std::vector<float> samples, int sampleRate) override;
    bool HasClip(std::string_view name) const override;
    VoiceId Play(std::string_view clip, float pitch, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void DefineSnapshot(const std::string& name, float volume) override;
    void TransitionToSnapshot(std::string_view name, float seconds) override;
    std::string CurrentSnapshot() const override { return snapshot_; }

    static constexpr std::size_t kHistory = 4096;

    const std::vector<PlayRecord>& Played() const { return played_; }
    const std::vector<VoiceId>& Stopped() const { return stopped_; }
    // Every snapshot switched to, in order.
    const std::vector<std::string>& SnapshotHistory() const { return snapshots_; }
    void Clear();

private:
    struct Voice {
        double endsAt = 0;  // real time; 0: until stopped
    };

    std::map<std::string, double, std::less<>> clipSeconds_;
    std::map<std::string, float, std::less<>> snapshotVolumes_;
    std::map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> played_;
    std::vector<VoiceId> stopped_;
    std::vector<std::string> snapshots_;
    std::string snapshot_;
    VoiceId lastVoice_ = 0;
};

}  // namespace sevenfold
