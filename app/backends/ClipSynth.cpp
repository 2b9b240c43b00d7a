#include "app/backends/ClipSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sevenfold {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);
// Below this a decaying partial is inaudible and is cut off.
constexpr float kInaudible = 1e-4f;

// A small xorshift generator of its own: clips are the same on every run and drawing them
// does not move the game's random stream.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1].
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Uniform in [lo, hi].
    float Between(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

std::size_t SampleAt(float seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// A partial struck at `start`: amplitude × e^(−t/decay) × sin(2π f t).
void AddMode(std::vector<float>& out, float start, float frequency, float decay, float amp) {
    const float step = kTau * frequency / kRate;
    const float fall = std::exp(-1.0f / (decay * kRate));
    float level = amp;
    float phase = 0;
    for (std::size_t i = SampleAt(start); i < out.size() && level > kInaudible; ++i) {
        out[i] += level * std::sin(phase);
        phase += step;
        level *= fall;
    }
}

// A decaying sine whose pitch glides exponentially from `from` to `to` over `glide` seconds.
void AddSweep(std::vector<float>& out, float start, float from, float to, float glide, float decay,
              float amp) {
    const float fall = std::exp(-1.0f / (decay * kRate));
    float level = amp;
    float phase = 0;
    const std::size_t first = SampleAt(start);
    for (std::size_t i = first; i < out.size() && level > kInaudible; ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        const float frequency = from * std::pow(to / from, std::min(t / glide, 1.0f));
        out[i] += level * std::sin(phase);
        phase += kTau * frequency / kRate;
        level *= fall;
    }
}

// Decaying noise through a one-pole low-pass whose cutoff glides from `cutoffFrom` to
// `cutoffTo` over the noise's life (five decay times).
void AddNoise(std::vector<float>& out, Noise& noise, float start, float cutoffFrom, float cutoffTo,
              float decay, float amp) {
    const float fall = std::exp(-1.0f / (decay * kRate));
    const float life = 5.0f * decay;
    float level = amp;
    float filtered = 0;
    const std::size_t first = SampleAt(start);
    for (std::size_t i = first; i < out.size() && level > kInaudible; ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        const float cutoff = cutoffFrom * std::pow(cutoffTo / cutoffFrom, std::min(t / life, 1.0f));
        const float smoothing = 1.0f - std::exp(-kTau * cutoff / kRate);
        filtered += smoothing * (noise.Next() - filtered);
        out[i] += level * filtered;
        level *= fall;
    }
}

// Raised-cosine fades, so the first and last samples are exactly silent.
void FadeEdges(std::vector<float>& out, float fadeIn, float fadeOut) {
    const std::size_t in = std::min(SampleAt(fadeIn), out.size());
    const std::size_t outLength = std::min(SampleAt(fadeOut), out.size());
    for (std::size_t i = 0; i < in; ++i) {
        out[i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / in);
    }
    for (std::size_t i = 0; i < outLength; ++i) {
        const std::size_t at = out.size() - 1 - i;
        out[at] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / outLength);
    }
}

void Normalise(std::vector<float>& out, float peak) {
    float highest = 0;
    for (float s : out) {
        highest = std::max(highest, std::abs(s));
    }
    if (highest > 0) {
        for (float& s : out) {
            s *= peak / highest;
        }
    }
}

PcmClip Finish(std::vector<float> samples, float peak) {
    FadeEdges(samples, 0.0015f, 0.012f);
    Normalise(samples, peak);
    return {ClipSynth::kSampleRate, std::move(samples)};
}

std::vector<float> Silence(float seconds) {
    return std::vector<float>(SampleAt(seconds), 0.0f);
}

// A quick bright tick, quieter than the rest: it answers every tap.
PcmClip Click() {
    auto out = Silence(0.05f);
    Noise noise(17);
    AddMode(out, 0, 2200, 0.006f, 1.0f);
    AddMode(out, 0, 3500, 0.004f, 0.5f);
    AddNoise(out, noise, 0, 8000, 4000, 0.002f, 0.3f);
    return Finish(std::move(out), 0.45f);
}

// A soft wooden thud: a falling low tone under a short knock.
PcmClip Landing() {
    auto out = Silence(0.22f);
    Noise noise(29);
    AddSweep(out, 0, 160, 70, 0.08f, 0.05f, 1.0f);
    AddMode(out, 0, 420, 0.025f, 0.5f);
    AddMode(out, 0, 690, 0.018f, 0.3f);
    AddNoise(out, noise, 0, 1500, 600, 0.012f, 0.4f);
    return Finish(std::move(out), 0.8f);
}

// Two bell notes a fifth apart, the second a moment later: the sound of growing.
PcmClip Merging() {
    auto out = Silence(0.5f);
    constexpr float partials[][3] = {
        // ratio, amplitude, decay seconds
        {1.0f, 1.0f, 0.22f},
        {2.0f, 0.35f, 0.12f},
        {3.0f, 0.12f, 0.08f},
        {4.2f, 0.06f, 0.05f},
    };
    const float notes[][2] = {{0.0f, 659.25f}, {0.075f, 987.77f}};
    for (const auto& [start, root] : notes) {
        for (const auto& [ratio, amp, decay] : partials) {
            AddMode(out, start, root * ratio, decay, amp);
        }
    }
    return Finish(std::move(out), 0.6f);
}

// A crumbling burst: noise that darkens as it fades, a low boom and a few crackles.
PcmClip Destroying() {
    auto out = Silence(0.6f);
    Noise noise(41);
    AddNoise(out, noise, 0, 5000, 250, 0.14f, 1.0f);
    AddSweep(out, 0, 110, 40, 0.3f, 0.12f, 0.8f);
    for (int i = 0; i < 6; ++i) {
        AddMode(out, noise.Between(0.01f, 0.2f), noise.Between(1500, 3000), 0.005f, 0.3f);
    }
    return Finish(std::move(out), 0.8f);
}

std::uint32_t HashOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// A die bouncing to rest: each bounce is a knock of a few inharmonic partials (a small hard
// body), closer together and softer each time. The name picks the surface pitch, how hard
// the body is and how many bounces there are.
PcmClip Dice(std::string_view name) {
    Noise noise(HashOf(name));
    const float pitch = noise.Between(500, 1400);
    const float hardness = noise.Between(0.008f, 0.02f);
    const int bounces = 4 + static_cast<int>(noise.Between(0, 2.99f));
    constexpr float ratios[] = {1.0f, 1.58f, 2.76f, 4.1f};
    constexpr float weights[] = {1.0f, 0.6f, 0.4f, 0.2f};

    std::vector<float> starts;
    float at = 0;
    float gap = noise.Between(0.08f, 0.12f);
    for (int i = 0; i < bounces; ++i) {
        starts.push_back(at);
        at += gap;
        gap *= 0.7f;
    }
    auto out = Silence(starts.back() + 0.12f);
    float amp = 1.0f;
    for (float start : starts) {
        const float detune = 1.0f + noise.Between(-0.03f, 0.03f);
        for (int m = 0; m < 4; ++m) {
            AddMode(out, start, pitch * ratios[m] * detune, hardness * (1.0f - 0.15f * m),
                    amp * weights[m]);
        }
        AddNoise(out, noise, start, 5000, 2500, 0.003f, 0.35f * amp);
        amp *= 0.65f;
    }
    return Finish(std::move(out), 0.7f);
}

}  // namespace

const std::vector<std::string_view>& ClipSynth::EffectNames() {
    static const std::vector<std::string_view> names = {"Click", "Landing", "Merging",
                                                        "Destroying"};
    return names;
}

PcmClip ClipSynth::Make(std::string_view name) {
    if (name == "Click") {
        return Click();
    }
    if (name == "Landing") {
        return Landing();
    }
    if (name == "Merging") {
        return Merging();
    }
    if (name == "Destroying") {
        return Destroying();
    }
    return Dice(name);
}

}  // namespace sevenfold
