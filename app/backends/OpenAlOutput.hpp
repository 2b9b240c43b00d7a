#pragma once

#include <memory>
#include <vector>

#include "app/backends/ClipSynth.hpp"

namespace sevenfold {

// A thin owner of one OpenAL device and context, its buffers and its sources.
//
// Implemented: the default output device; a loopback device (ALC_SOFT_loopback) that renders
// mono float samples into memory on demand, which is how tests hear what was really played;
// mono clips, per-source pitch, restart on play, a master gain (the listener's gain).
// Missing: positional sound, streaming, device loss and hot-plugging (a device that vanishes
// mid-run leaves the game silent, never stopped).
//
// Ids are OpenAL names; 0 means "none" and every call accepts it (doing nothing). Main
// thread only. Nothing is thrown.
class OpenAlOutput {
public:
    using BufferId = unsigned;
    using SourceId = unsigned;

    // The system's default output, or nothing when no device can be opened.
    static std::unique_ptr<OpenAlOutput> OpenDefault();
    // A device that plays only when Render is called, or nothing when the extension is
    // missing.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);

    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // Uploads a clip; 0 when it is empty or the device refuses it.
    BufferId AddClip(const PcmClip& clip);
    // Frees a clip; sources still holding it are stopped and lose it first.
    void RemoveClip(BufferId buffer);
    // A new source at unit pitch and gain; 0 when the device has no source left.
    SourceId AddSource();

    // Stops the source and gives it the buffer (0 takes its buffer away).
    void SetBuffer(SourceId source, BufferId buffer);
    // Pitch factor: 2 plays an octave higher in half the time. Kept within 0.05 … 4 (OpenAL
    // refuses zero and negatives); a value that is not a number counts as 1.
    void SetPitch(SourceId source, float pitch);
    // Loudness factor of one source, 0 … 1 (a value that is not a number counts as 1).
    void SetGain(SourceId source, float gain);
    // Plays the buffer from its start, also when it is still playing.
    void Play(SourceId source);
    void Stop(SourceId source);
    bool IsPlaying(SourceId source) const;
    // Scales everything heard, at once: 1 is full, 0 is silence.
    void SetMasterGain(float gain);

    bool IsLoopback() const { return render_ != nullptr; }
    // Loopback devices only: plays the next `frames` frames and returns them (mono).
    std::vector<float> Render(int frames);

private:
    // alcRenderSamplesSOFT, stored as a plain function pointer to keep OpenAL's headers out.
    using RenderFunction = void (*)();

    OpenAlOutput(void* device, void* context, RenderFunction render);
    // OpenAL's current context is global: every call selects ours first.
    void MakeCurrent() const;

    void* device_;
    void* context_;
    RenderFunction render_;
    std::vector<BufferId> buffers_;
    std::vector<SourceId> sources_;
};

}  // namespace sevenfold
