#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/backends/PictureBook.hpp"

// Screen backgrounds: opaque, tinted by the theme's background colour, each with a quiet
// pattern of its own that never competes with the board. Patterns are laid out in fractions
// of the screen, so they look the same at every window size. Lighter marks than the colour
// itself (stars, glints) go into the light layer.

namespace sevenfold {
namespace {

using namespace sdf;

// Deterministic scatter: the same screen every run.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

// Position in fractions of the area: 0 at the left / bottom edge, 1 at the right / top.
Float2 Fraction(Float2 p, Float2 half) {
    return {(p.x / half.x + 1) / 2, (p.y / half.y + 1) / 2};
}

float Vignette(Float2 f, float strength) {
    const float dx = f.x - 0.5f;
    const float dy = f.y - 0.5f;
    return 1 - strength * (dx * dx + dy * dy) * 2;
}

void Gradient(SdfPainter& paint, float top, float bottom, float vignette) {
    const Float2 half = paint.Half();
    paint.Fill([=](Float2 p) {
        const Float2 f = Fraction(p, half);
        return std::pair{(bottom + (top - bottom) * f.y) * Vignette(f, vignette), 1.0f};
    });
}

// Round marks scattered over the area, in the body or the light layer.
void Dots(SdfPainter& paint, std::uint32_t seed, int count, float smallest, float largest,
          float shade) {
    Scatter scatter(seed);
    const Float2 half = paint.Half();
    for (int i = 0; i < count; ++i) {
        const Float2 c{scatter.Between(-half.x, half.x), scatter.Between(-half.y, half.y)};
        const float r = scatter.Between(smallest, largest);
        paint.Paint(shade, [=](Float2 p) { return Circle(p - c, r); },
                    {c - Float2{r, r}, c + Float2{r, r}});
    }
}

void Plain(PictureCanvas& c) {
    Gradient(c.body, 1, 1, 0);
}

// Morning light from the top right.
void Daylight(PictureCanvas& c) {
    Gradient(c.body, 1.0f, 0.93f, 0.08f);
    const Float2 half = c.body.Half();
    const Float2 sun{half.x * 0.8f, half.y * 0.85f};
    const float reach = half.x * 1.3f;
    c.light.Fill([=](Float2 p) {
        const float fade = std::max(0.0f, 1 - (p - sun).Length() / reach);
        return std::pair{1.0f, 0.1f * fade * fade};
    });
}

void Night(PictureCanvas& c) {
    Gradient(c.body, 1.0f, 0.8f, 0.1f);
    Dots(c.light, 7, 70, 0.004f, 0.011f, 0.55f);
    Dots(c.light, 11, 12, 0.012f, 0.018f, 0.35f);
    const Float2 half = c.body.Half();
    const Float2 moon{-half.x * 0.62f, half.y * 0.82f};
    const float r = half.x * 0.14f;
    c.light.Paint(0.35f, [=](Float2 p) {
        return std::max(Circle(p - moon, r),
                        -Circle(p - moon - Float2{r * 0.45f, r * 0.3f}, r * 0.85f));
    });
}

// Slow swells, lighter towards the surface.
void Ocean(PictureCanvas& c) {
    const Float2 half = c.body.Half();
    c.body.Fill([=](Float2 p) {
        const Float2 f = Fraction(p, half);
        const float swell = std::sin(f.y * 38 + std::sin(f.x * 6.2832f * 1.5f) * 1.2f);
        return std::pair{(0.84f + 0.14f * f.y) * (0.975f + 0.025f * swell), 1.0f};
    });
    Dots(c.light, 23, 26, 0.006f, 0.016f, 0.18f);
}

// Leaves drifting across the screen.
void Orchard(PictureCanvas& c) {
    Gradient(c.body, 1.0f, 0.95f, 0.06f);
    Scatter scatter(31);
    const Float2 half = c.body.Half();
    for (int i = 0; i < 26; ++i) {
        const Float2 at{scatter.Between(-half.x, half.x), scatter.Between(-half.y, half.y)};
        const float size = scatter.Between(0.05f, 0.09f);
        const float angle = scatter.Between(0, 360);
        c.body.Paint(0.92f,
                     [=](Float2 p) {
                         const Float2 q = Rotate(p - at, angle);
                         return std::max(Circle(q - Float2{0, size * 0.6f}, size),
                                         Circle(q + Float2{0, size * 0.6f}, size));
                     },
                     {at - Float2{size, size} * 1.2f, at + Float2{size, size} * 1.2f});
    }
}

void Candy(PictureCanvas& c) {
    const Float2 half = c.body.Half();
    c.body.Fill([=](Float2 p) {
        const Float2 f = Fraction(p, half);
        const float t = (f.x * half.x + f.y * half.y) * 9;
        const bool stripe = t - std::floor(t) < 0.5f;
        return std::pair{(stripe ? 1.0f : 0.95f) * Vignette(f, 0.06f), 1.0f};
    });
}

// Deep, with rough walls and a few glints.
void Cave(PictureCanvas& c) {
    Gradient(c.body, 1.0f, 0.85f, 0.5f);
    Scatter scatter(43);
    const Float2 half = c.body.Half();
    for (int i = 0; i < 18; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const Float2 at{side * half.x * scatter.Between(0.85f, 1.1f),
                        scatter.Between(-half.y, half.y)};
        const float r = scatter.Between(0.12f, 0.26f);
        c.body.Paint(0.8f, [=](Float2 p) { return Circle(p - at, r); },
                     {at - Float2{r, r}, at + Float2{r, r}});
    }
    Dots(c.light, 47, 16, 0.004f, 0.008f, 0.45f);
}

// Dressed stone: faint tiles with a little grain.
void Slate(PictureCanvas& c) {
    const Float2 half = c.body.Half();
    c.body.Fill([=](Float2 p) {
        const Float2 f = Fraction(p, half);
        const float u = f.x * half.x * 6;
        const float v = f.y * half.y * 6;
        const float row = std::floor(v);
        const float shifted = u + (static_cast<int>(row) % 2) * 0.5f;
        const bool seam = shifted - std::floor(shifted) < 0.02f || v - row < 0.02f;
        const float grain = std::sin(u * 41.0f + v * 17.0f) * std::sin(v * 29.0f - u * 7.0f);
        return std::pair{(seam ? 0.9f : 0.97f + 0.015f * grain) * Vignette(f, 0.12f), 1.0f};
    });
    Dots(c.light, 53, 40, 0.003f, 0.006f, 0.08f);
}

}  // namespace

void AddBackgroundPictures(PictureBook& book) {
    book.insert(book.end(), {
                                {"Background", Daylight},
                                {"Backgrounds/Plain", Plain},
                                {"Backgrounds/Daylight", Daylight},
                                {"Backgrounds/Night", Night},
                                {"Backgrounds/Ocean", Ocean},
                                {"Backgrounds/Orchard", Orchard},
                                {"Backgrounds/Candy", Candy},
                                {"Backgrounds/Cave", Cave},
                                {"Backgrounds/Slate", Slate},
                            });
}

}  // namespace sevenfold
