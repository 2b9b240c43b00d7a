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

// Cuts the silent tail (below a thousandth of the peak), keeping a little for the fade.
void TrimTail(std::vector<float>& samples) {
    float highest = 0;
    for (float s : samples) {
        highest = std::max(highest, std::abs(s));
    }
    auto last = std::find_if(samples.rbegin(), samples.rend(),
                             [&](float s) { return std::abs(s) > highest * 1e-3f; });
    const std::size_t keep = std::min(
        samples.size(), static_cast<std::size_t>(samples.rend() - last) + SampleAt(0.005f));
    samples.resize(keep);
}

PcmClip Finish(std::vector<float> samples, float peak) {
    TrimTail(samples);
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

// How a die sounds as it bounces to rest on some surface.
struct Surface {
    float pitch;  // Hz of the lowest partial
    float ring;   // decay seconds of the lowest partial
    int bounces;
    float firstGap;  // seconds between the first two bounces; each next gap is 0.7 of it
    float ratios[4];
    float weights[4];
    float noise;  // loudness of the knock's noise, relative to the partials
    float sweep;  // > 0: each bounce's pitch glides up by this factor (pops, bubbles)
};

// Bounces closer together and softer each time; each is a knock of a few partials.
PcmClip Bounce(const Surface& surface, Noise& noise) {
    std::vector<float> starts;
    float at = 0;
    float gap = surface.firstGap;
    for (int i = 0; i < surface.bounces; ++i) {
        starts.push_back(at);
        at += gap * noise.Between(0.9f, 1.1f);
        gap *= 0.7f;
    }
    auto out = Silence(starts.back() + 5 * surface.ring + 0.05f);
    float amp = 1.0f;
    for (float start : starts) {
        const float detune = 1.0f + noise.Between(-0.03f, 0.03f);
        for (int m = 0; m < 4; ++m) {
            const float frequency = surface.pitch * surface.ratios[m] * detune;
            const float decay = surface.ring * (1.0f - 0.15f * m);
            if (surface.sweep > 0) {
                AddSweep(out, start, frequency, frequency * surface.sweep, decay, decay,
                         amp * surface.weights[m]);
            } else {
                AddMode(out, start, frequency, decay, amp * surface.weights[m]);
            }
        }
        if (surface.noise > 0) {
            AddNoise(out, noise, start, 5000, 2500, 0.003f, surface.noise * amp);
        }
        amp *= 0.65f;
    }
    return Finish(std::move(out), 0.7f);
}

// The themes' dice sounds. Any other name gets a surface picked from the name, so every
// theme's sound differs and the same name always sounds the same.
PcmClip Dice(std::string_view name) {
    Noise noise(HashOf(name));
    constexpr float kBody[4] = {1.0f, 1.58f, 2.76f, 4.1f};
    constexpr float kBodyWeights[4] = {1.0f, 0.6f, 0.4f, 0.2f};
    Surface surface{noise.Between(500, 1400),
                    noise.Between(0.008f, 0.02f),
                    4 + static_cast<int>(noise.Between(0, 2.99f)),
                    noise.Between(0.08f, 0.12f),
                    {kBody[0], kBody[1], kBody[2], kBody[3]},
                    {kBodyWeights[0], kBodyWeights[1], kBodyWeights[2], kBodyWeights[3]},
                    0.35f,
                    0};
    if (name == "Dice/Wood") {
        // A wooden die on a table: warm and short.
        surface = {620, 0.016f, 5, 0.11f, {1, 1.58f, 2.76f, 4.1f}, {1, 0.6f, 0.4f, 0.2f}, 0.35f, 0};
    } else if (name == "Dice/Stone") {
        // Heavy and dull: low partials, a hard knock, few bounces.
        surface = {330, 0.01f, 4, 0.12f, {1, 1.9f, 3.1f, 4.6f}, {1, 0.5f, 0.3f, 0.2f}, 0.6f, 0};
    } else if (name == "Dice/Glass") {
        // Clinks that ring.
        surface = {2100, 0.07f, 4, 0.1f, {1, 2.32f, 4.25f, 6.63f}, {1, 0.45f, 0.25f, 0.1f},
                   0.1f, 0};
    } else if (name == "Dice/Click") {
        // Light plastic ticks.
        surface = {1700, 0.004f, 6, 0.07f, {1, 1.5f, 2.4f, 3.7f}, {1, 0.6f, 0.4f, 0.3f}, 0.8f, 0};
    } else if (name == "Dice/Pop") {
        // Round pops that rise.
        surface = {300, 0.03f, 3, 0.13f, {1, 2, 3, 4}, {1, 0.25f, 0.08f, 0.03f}, 0, 2.6f};
    } else if (name == "Dice/Bubble") {
        // Bubbles rising through water.
        surface = {520, 0.035f, 5, 0.09f, {1, 2, 3, 4}, {1, 0.15f, 0.05f, 0.02f}, 0, 2.2f};
    }
    return Bounce(surface, noise);
}

}  // namespace

const std::vector<std::string_view>& ClipSynth::EffectNames() {
    static const std::vector<std::string_view> names = {"Sfx/Click", "Sfx/Landing", "Sfx/Merging",
                                                        "Sfx/Destroying"};
    return names;
}

PcmClip ClipSynth::Make(std::string_view name) {
    if (name == "Sfx/Click") {
        return Click();
    }
    if (name == "Sfx/Landing") {
        return Landing();
    }
    if (name == "Sfx/Merging") {
        return Merging();
    }
    if (name == "Sfx/Destroying") {
        return Destroying();
    }
    return Dice(name);
}

}  // namespace sevenfold
