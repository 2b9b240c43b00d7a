/*
 * Owns one OpenAL device with its context: either the default sound device or a loopback device
 * that mixes into memory when Render is called. The two open functions return null on failure,
 * after closing what they had opened, and otherwise pass both handles to the new object. Buffers
 * and sources are recorded as they are made, so the destructor can release them while the context
 * still exists. OpenAL works on the current context, so methods make theirs current before
 * touching it. The number 0 stands for no buffer or no source.
 */
#include "app/backends/OpenAlOutput.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sevenfold {
namespace {

ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* AsContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// While a default device is probed on a machine without a sound card, ALSA prints a dozen
// lines of its configuration errors and OpenAL one more; the caller logs one clear line
// instead. ALSA's printer is switched off for the probe only (found at run time, since OpenAL
// loads ALSA itself), and OpenAL's own error lines stay off unless ALSOFT_LOGLEVEL asks for
// them.
class QuietProbe {
public:
    QuietProbe() {
        // The final 0 keeps a value that is already set. Unlike the ALSA handler, this variable is
        // not put back after the probe.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Without the library or the symbol the pointers stay null, and the probe runs with ALSA's
        // printer untouched.
        alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (alsa_ != nullptr) {
            setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
        }
        if (setHandler_ != nullptr) {
            setHandler_(&IgnoreAlsaError);
        }
    }
    ~QuietProbe() {
        if (setHandler_ != nullptr) {
            // A null handler restores ALSA's default printer. This has to come before dlclose,
            // after which the function pointer may no longer be valid.
            setHandler_(nullptr);
        }
        if (alsa_ != nullptr) {
            dlclose(alsa_);
        }
    }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDefault() {
    ALCdevice* device = nullptr;
    {
        // The inner block ends the silence right after the open, so later ALSA errors are printed
        // as usual.
        const QuietProbe quiet;
        device = alcOpenDevice(nullptr);
    }
    if (device == nullptr) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, nullptr));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
    // The null device asks about the library itself, since no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || isSupported == nullptr || render == nullptr) {
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    if (!isSupported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of key and value, ended by 0. The format has to match the one just checked and the one
    // Render reads: mono floats.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(
        new OpenAlOutput(device, context, reinterpret_cast<RenderFunction>(render)));
}

OpenAlOutput::OpenAlOutput(void* device, void* context, RenderFunction render)
    : device_(device), context_(context), render_(render) {
    MakeCurrent();
    // Sources play as flat mono: no distance fading, the listener stays at the origin.
    alDistanceModel(AL_NONE);
}

OpenAlOutput::~OpenAlOutput() {
    // The order matters: OpenAL refuses to delete a buffer that is attached to a source, so
    // sources are stopped, detached and deleted before the buffers. The context is released before
    // it is destroyed, and the device closes last.
    MakeCurrent();
    for (SourceId source : sources_) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!sources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    if (!buffers_.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
}

void OpenAlOutput::MakeCurrent() const {
    if (alcGetCurrentContext() != AsContext(context_)) {
        alcMakeContextCurrent(AsContext(context_));
    }
}

OpenAlOutput::BufferId OpenAlOutput::AddClip(const PcmClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) {
        return 0;
    }
    MakeCurrent();
    // Reading the error also clears it, so one left by an earlier call is not blamed on this one.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    // 16-bit is the one mono format every OpenAL has; the clips stay within −1 … 1.
    std::vector<ALshort> pcm(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float s) {
        // Clamping comes first so that louder samples flatten instead of wrapping round in 16
        // bits: 1.5 becomes 32767, 0.5 becomes 16384 and −1 becomes −32767.
        return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        // The buffer is not in the list yet, so the destructor would not free it.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(buffer);
    return buffer;
}

void OpenAlOutput::RemoveClip(BufferId buffer) {
    // Numbers that were never handed out, or were already removed, are ignored.
    auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
    if (buffer == 0 || it == buffers_.end()) {
        return;
    }
    MakeCurrent();
    // A buffer in use cannot be deleted, so each source holding it is stopped and emptied; the
    // sources themselves stay usable.
    for (SourceId source : sources_) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<BufferId>(attached) == buffer) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &buffer);
    buffers_.erase(it);
}

OpenAlOutput::SourceId OpenAlOutput::AddSource() {
    MakeCurrent();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    // The position now counts from the listener and keeps its default of zero, so the sound comes
    // from no direction.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    sources_.push_back(source);
    return source;
}

void OpenAlOutput::SetBuffer(SourceId source, BufferId buffer) {
    if (source == 0) {
        return;
    }
    MakeCurrent();
    // OpenAL rejects a change of buffer on a playing or paused source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlOutput::SetPitch(SourceId source, float pitch) {
    if (source == 0) {
        return;
    }
    MakeCurrent();
    // OpenAL needs a pitch above zero, so 0 becomes 0.05; infinity and NaN fall back to normal
    // pitch.
    alSourcef(source, AL_PITCH, std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f);
}

void OpenAlOutput::SetGain(SourceId source, float gain) {
    if (source == 0) {
        return;
    }
    MakeCurrent();
    alSourcef(source, AL_GAIN, std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f);
}

void OpenAlOutput::Play(SourceId source) {
    if (source == 0) {
        return;
    }
    MakeCurrent();
    // alSourcePlay on a playing source restarts it from the beginning.
    alSourcePlay(source);
}

void OpenAlOutput::Stop(SourceId source) {
    if (source == 0) {
        return;
    }
    MakeCurrent();
    alSourceStop(source);
}

bool OpenAlOutput::IsPlaying(SourceId source) const {
    if (source == 0) {
        return false;
    }
    MakeCurrent();
    // If the query fails, this starting value makes the source count as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlOutput::SetMasterGain(float gain) {
    MakeCurrent();
    // Only the lower end is limited here, unlike the gain of a single source.
    alListenerf(AL_GAIN, std::isfinite(gain) ? std::max(gain, 0.0f) : 1.0f);
}

std::vector<float> OpenAlOutput::Render(int frames) {
    // Only a loopback output has a render function; the default device gives an empty result.
    if (render_ == nullptr || frames <= 0) {
        return {};
    }
    MakeCurrent();
    // One float per frame is enough because the loopback context is mono.
    std::vector<float> samples(static_cast<std::size_t>(frames));
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(AsDevice(device_), samples.data(), frames);
    return samples;
}

}  // namespace sevenfold
