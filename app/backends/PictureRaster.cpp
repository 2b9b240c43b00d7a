#include "app/backends/PictureRaster.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>

#include "platform/Float2.hpp"

namespace sevenfold {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMaxSide = 4096;

float Dot(Float2 a, Float2 b) {
    return a.x * b.x + a.y * b.y;
}

Float2 Rotate(Float2 p, float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Signed distances: negative inside, in the units of the point.
float Circle(Float2 p, float radius) {
    return p.Length() - radius;
}

float Box(Float2 p, Float2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const Float2 q{std::abs(p.x) - half.x + radius, std::abs(p.y) - half.y + radius};
    const Float2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Float2 p, Float2 a, Float2 b, float radius) {
    const Float2 pa = p - a;
    const Float2 ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).Length() - radius;
}

float Polygon(Float2 p, std::initializer_list<Float2> vertices) {
    const Float2* v = vertices.begin();
    const std::size_t n = vertices.size();
    float distance = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Float2 e = v[j] - v[i];
        const Float2 w = p - v[i];
        const Float2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        distance = std::min(distance, Dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(distance);
}

// A regular star with a point up.
float Star(Float2 p, int points, float outer, float inner) {
    const float sector = 2 * kPi / points;
    // Fold the point into one half-sector around the upward axis.
    float angle = std::atan2(p.x, p.y);
    angle = std::fmod(std::abs(angle) + sector / 2, sector) - sector / 2;
    const float r = p.Length();
    const Float2 q{std::abs(r * std::sin(angle)), r * std::cos(angle)};
    const Float2 tip{0, outer};
    const Float2 valley{inner * std::sin(sector / 2), inner * std::cos(sector / 2)};
    const float d = Segment(q, tip, valley, 0);
    // Inside when on the centre's side of the tip–valley edge.
    const Float2 edge = valley - tip;
    const float side = edge.x * (q.y - tip.y) - edge.y * (q.x - tip.x);
    return side < 0 ? -d : d;
}

float Heart(Float2 p) {
    p.x = std::abs(p.x);
    if (p.y + p.x > 1.0f) {
        return (p - Float2{0.25f, 0.75f}).Length() - std::numbers::sqrt2_v<float> / 4;
    }
    const float a = Dot(p - Float2{0, 1}, p - Float2{0, 1});
    const Float2 m = p - Float2{0.5f, 0.5f} * std::max(p.x + p.y, 0.0f);
    return std::sqrt(std::min(a, Dot(m, m))) * (p.x - p.y < 0 ? -1.0f : 1.0f);
}

// An arc of a circle, symmetric about the upward axis, spanning ±halfDegrees from it.
float Arc(Float2 p, float halfDegrees, float radius, float thickness) {
    const Float2 sc{std::sin(halfDegrees * kPi / 180), std::cos(halfDegrees * kPi / 180)};
    p.x = std::abs(p.x);
    const float d =
        (sc.y * p.x > sc.x * p.y) ? (p - sc * radius).Length() : std::abs(p.Length() - radius);
    return d - thickness;
}

// Paints shapes in shape units: origin at the centre, y up, 1 = half the shorter side.
class Painter {
public:
    Painter(int width, int height)
        : width_(width),
          height_(height),
          unit_(std::min(width, height) / 2.0f),
          shade_(static_cast<std::size_t>(width) * height, 1.0f),
          alpha_(static_cast<std::size_t>(width) * height, 0.0f) {}

    // Half the area's width and height in shape units.
    Float2 Half() const { return {width_ / (2 * unit_), height_ / (2 * unit_)}; }

    // Lays a shape of one shade over what is there.
    void Paint(float shade, const std::function<float(Float2)>& distance) {
        ForEachPixel([&](std::size_t i, Float2 p) {
            const float cover = Coverage(distance(p));
            const float below = alpha_[i] * (1 - cover);
            const float total = cover + below;
            if (total > 0) {
                shade_[i] = (shade * cover + shade_[i] * below) / total;
            }
            alpha_[i] = total;
        });
    }

    // Cuts a shape out of what is there.
    void Erase(const std::function<float(Float2)>& distance) {
        ForEachPixel([&](std::size_t i, Float2 p) { alpha_[i] *= 1 - Coverage(distance(p)); });
    }

    // Sets every pixel's shade and alpha from its position.
    void Fill(const std::function<std::pair<float, float>(Float2)>& shadeAndAlpha) {
        ForEachPixel(
            [&](std::size_t i, Float2 p) { std::tie(shade_[i], alpha_[i]) = shadeAndAlpha(p); });
    }

    RgbaImage Finish() const {
        RgbaImage image{width_, height_, std::vector<std::uint8_t>(shade_.size() * 4)};
        for (std::size_t i = 0; i < shade_.size(); ++i) {
            const auto shade = static_cast<std::uint8_t>(std::lround(shade_[i] * 255));
            image.bytes[i * 4 + 0] = shade;
            image.bytes[i * 4 + 1] = shade;
            image.bytes[i * 4 + 2] = shade;
            image.bytes[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha_[i] * 255));
        }
        return image;
    }

private:
    // A pixel is covered by how far its centre lies inside the edge, within one pixel.
    float Coverage(float distance) const { return std::clamp(0.5f - distance * unit_, 0.0f, 1.0f); }

    template <typename Visit>
    void ForEachPixel(Visit visit) {
        for (int y = 0; y < height_; ++y) {
            const float py = (height_ / 2.0f - (y + 0.5f)) / unit_;
            for (int x = 0; x < width_; ++x) {
                const float px = ((x + 0.5f) - width_ / 2.0f) / unit_;
                visit(static_cast<std::size_t>(y) * width_ + x, Float2{px, py});
            }
        }
    }

    int width_;
    int height_;
    float unit_;
    std::vector<float> shade_;
    std::vector<float> alpha_;
};

// Corner radii as fractions of the shorter side.
void RoundedBody(Painter& paint, float radiusFraction) {
    const Float2 half = paint.Half();
    paint.Paint(1, [=](Float2 p) { return Box(p, half, radiusFraction * 2); });
}

void Brick(Painter& paint) {
    const Float2 half = paint.Half();
    const float lip = 0.1f;
    paint.Paint(0.72f, [=](Float2 p) { return Box(p, half, 0.36f); });
    paint.Paint(1, [=](Float2 p) {
        return Box(p - Float2{0, lip / 2}, {half.x, half.y - lip / 2}, 0.36f);
    });
}

void Cell(Painter& paint) {
    const Float2 half = paint.Half();
    const float shadow = 0.08f;
    paint.Paint(0.8f, [=](Float2 p) { return Box(p, half, 0.34f); });
    paint.Paint(1, [=](Float2 p) {
        return Box(p + Float2{0, shadow / 2}, {half.x, half.y - shadow / 2}, 0.34f);
    });
}

void Background(Painter& paint) {
    const Float2 half = paint.Half();
    paint.Fill([=](Float2 p) {
        const float fromTop = (half.y - p.y) / (2 * half.y);
        const float fromCentre = Dot(Float2::Scale(p, {1 / half.x, 1 / half.y}),
                                     Float2::Scale(p, {1 / half.x, 1 / half.y})) /
                                 2;
        return std::pair{(1 - 0.12f * fromTop) * (1 - 0.07f * fromCentre), 1.0f};
    });
}

void NumberShape(Painter& paint, int number) {
    switch (number) {
        case 1:
            paint.Paint(1, [](Float2 p) { return Circle(p, 0.6f); });
            break;
        case 2:
            paint.Paint(1, [](Float2 p) {
                return Polygon(p, {{0, 0.6f}, {0.6f, -0.48f}, {-0.6f, -0.48f}}) - 0.05f;
            });
            break;
        case 3:
            paint.Paint(1, [](Float2 p) { return Box(p, {0.5f, 0.5f}, 0.1f); });
            break;
        case 4:
            paint.Paint(1, [](Float2 p) {
                return Polygon(p, {{0, 0.66f}, {0.52f, 0}, {0, -0.66f}, {-0.52f, 0}}) - 0.03f;
            });
            break;
        case 5:
            paint.Paint(1, [](Float2 p) { return Star(p - Float2{0, 0.03f}, 5, 0.68f, 0.3f); });
            break;
        case 6:
            paint.Paint(1, [](Float2 p) {
                const float scale = 1.05f;
                return Heart((p + Float2{0, 0.56f}) / scale) * scale;
            });
            break;
        default:
            paint.Paint(1, [](Float2 p) {
                return std::min(Box(p, {0.62f, 0.2f}, 0.06f), Box(p, {0.2f, 0.62f}, 0.06f));
            });
            break;
    }
}

// Pips on the usual die layout; seven is six with a centre pip.
void DieFace(Painter& paint, int pips) {
    const float s = 0.46f;
    struct Pip {
        Float2 at;
        bool shown;
    };
    const Pip layout[] = {
        {{0, 0}, pips % 2 == 1}, {{-s, s}, pips >= 2}, {{s, -s}, pips >= 2}, {{s, s}, pips >= 4},
        {{-s, -s}, pips >= 4},   {{-s, 0}, pips >= 6}, {{s, 0}, pips >= 6},
    };
    for (const Pip& pip : layout) {
        if (pip.shown) {
            paint.Paint(1, [c = pip.at](Float2 p) { return Circle(p - c, 0.15f); });
        }
    }
}

void Gem(Painter& paint) {
    paint.Paint(0.78f, [](Float2 p) {
        return Polygon(
            p, {{-0.5f, 0.55f}, {0.5f, 0.55f}, {0.85f, 0.15f}, {0, -0.75f}, {-0.85f, 0.15f}});
    });
    paint.Paint(0.9f, [](Float2 p) {
        return Polygon(p, {{-0.5f, 0.55f}, {-0.3f, 0.55f}, {-0.45f, 0.15f}, {-0.85f, 0.15f}});
    });
    paint.Paint(0.66f, [](Float2 p) {
        return Polygon(p, {{0.3f, 0.55f}, {0.5f, 0.55f}, {0.85f, 0.15f}, {0.45f, 0.15f}});
    });
    paint.Paint(1, [](Float2 p) {
        return Polygon(p, {{-0.3f, 0.55f}, {0.3f, 0.55f}, {0.45f, 0.15f}, {-0.45f, 0.15f}});
    });
    paint.Paint(0.58f, [](Float2 p) {
        return Polygon(p, {{-0.85f, 0.15f}, {-0.45f, 0.15f}, {0, -0.75f}});
    });
    paint.Paint(0.9f, [](Float2 p) {
        return Polygon(p, {{-0.45f, 0.15f}, {0.45f, 0.15f}, {0, -0.75f}});
    });
}

void Coin(Painter& paint) {
    paint.Paint(0.72f, [](Float2 p) { return Circle(p, 0.95f); });
    paint.Paint(1, [](Float2 p) { return Circle(p, 0.78f); });
    paint.Paint(0.75f, [](Float2 p) { return Star(p, 5, 0.5f, 0.22f); });
}

void Speaker(Painter& paint) {
    paint.Paint(1, [](Float2 p) {
        return std::min(
            Box(p - Float2{-0.52f, 0}, {0.16f, 0.2f}, 0.04f),
            Polygon(p, {{-0.42f, 0.2f}, {-0.02f, 0.55f}, {-0.02f, -0.55f}, {-0.42f, -0.2f}}));
    });
}

void Trophy(Painter& paint) {
    paint.Paint(1, [](Float2 p) {
        const float bowl = std::max(Circle(p - Float2{0, 0.55f}, 0.48f), p.y - 0.62f);
        const float handles = std::max(
            std::abs(Circle(Float2{std::abs(p.x), p.y} - Float2{0.46f, 0.38f}, 0.17f)) - 0.055f,
            0.46f - std::abs(p.x));
        const float stem = Box(p - Float2{0, -0.2f}, {0.07f, 0.2f}, 0);
        const float plinth = Box(p - Float2{0, -0.42f}, {0.2f, 0.06f}, 0.02f);
        const float base = Box(p - Float2{0, -0.56f}, {0.34f, 0.08f}, 0.03f);
        return std::min({bowl, handles, stem, plinth, base});
    });
}

using Recipe = std::function<void(Painter&)>;

const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes = [] {
        std::vector<std::pair<std::string, Recipe>> list = {
            {"Square", [](Painter& p) { RoundedBody(p, 0); }},
            {"Rounded", [](Painter& p) { RoundedBody(p, 0.2f); }},
            {"Brick", Brick},
            {"Cell", Cell},
            {"Panel", [](Painter& p) { RoundedBody(p, 0.045f); }},
            {"Pill", [](Painter& p) { RoundedBody(p, 0.5f); }},
            {"Circle", [](Painter& p) { p.Paint(1, [](Float2 q) { return Circle(q, 1); }); }},
            {"Ring",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) { return std::abs(Circle(q, 0.85f)) - 0.14f; });
             }},
            {"Background", Background},
            {"Gem", Gem},
            {"Star",
             [](Painter& p) { p.Paint(1, [](Float2 q) { return Star(q, 5, 0.95f, 0.42f); }); }},
            {"Coin", Coin},
            {"Spark",
             [](Painter& p) {
                 p.Fill([](Float2 q) {
                     const float fade = std::max(0.0f, 1 - q.Length());
                     return std::pair{1.0f, fade * fade};
                 });
             }},
            {"Shard",
             [](Painter& p) {
                 p.Paint(0.8f, [](Float2 q) {
                     return Polygon(q,
                                    {{-0.2f, 0.9f}, {0.5f, 0.1f}, {0.1f, -0.9f}, {-0.45f, -0.2f}});
                 });
                 p.Paint(1, [](Float2 q) {
                     return Polygon(q, {{-0.2f, 0.9f}, {0.5f, 0.1f}, {0, 0}});
                 });
             }},
            {"SoundOn",
             [](Painter& p) {
                 Speaker(p);
                 p.Paint(1, [](Float2 q) {
                     const Float2 r = Rotate(q - Float2{0.02f, 0}, 90);
                     return std::min(Arc(r, 45, 0.32f, 0.065f), Arc(r, 50, 0.58f, 0.065f));
                 });
             }},
            {"SoundOff",
             [](Painter& p) {
                 Speaker(p);
                 p.Paint(1, [](Float2 q) {
                     const Float2 c{0.42f, 0};
                     return std::min(
                         Segment(q, c + Float2{-0.2f, -0.2f}, c + Float2{0.2f, 0.2f}, 0.07f),
                         Segment(q, c + Float2{-0.2f, 0.2f}, c + Float2{0.2f, -0.2f}, 0.07f));
                 });
             }},
            {"Pause",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     return Box(Float2{std::abs(q.x), q.y} - Float2{0.27f, 0}, {0.13f, 0.55f},
                                0.05f);
                 });
             }},
            {"Play",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     return Polygon(q, {{-0.38f, 0.58f}, {0.62f, 0}, {-0.38f, -0.58f}}) - 0.05f;
                 });
             }},
            {"Restart",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     const float arc = Arc(Rotate(q, -150), 150, 0.52f, 0.09f);
                     const float head = Polygon(q, {{0.34f, 0.52f}, {0, 0.8f}, {0, 0.24f}});
                     return std::min(arc, head);
                 });
             }},
            {"Close",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     return std::min(Segment(q, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.12f),
                                     Segment(q, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.12f));
                 });
             }},
            {"Plus",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     return std::min(Segment(q, {-0.55f, 0}, {0.55f, 0}, 0.12f),
                                     Segment(q, {0, -0.55f}, {0, 0.55f}, 0.12f));
                 });
             }},
            {"Check",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     return std::min(Segment(q, {-0.55f, 0}, {-0.15f, -0.42f}, 0.12f),
                                     Segment(q, {-0.15f, -0.42f}, {0.6f, 0.45f}, 0.12f));
                 });
             }},
            {"Lock",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     const float body = Box(q - Float2{0, -0.28f}, {0.5f, 0.38f}, 0.1f);
                     const Float2 top = q - Float2{0, 0.18f};
                     const float shackle = std::max(std::abs(Circle(top, 0.3f)) - 0.085f, -top.y);
                     const float legs =
                         Segment(Float2{std::abs(q.x), q.y}, {0.3f, 0.18f}, {0.3f, -0.1f}, 0.085f);
                     return std::min({body, shackle, legs});
                 });
                 p.Erase([](Float2 q) {
                     return std::min(Circle(q - Float2{0, -0.2f}, 0.09f),
                                     Box(q - Float2{0, -0.34f}, {0.04f, 0.12f}, 0.02f));
                 });
             }},
            {"Hammer",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     const float head =
                         Box(Rotate(q - Float2{0.18f, 0.22f}, 45), {0.42f, 0.17f}, 0.04f);
                     const float handle = Segment(q, {0.1f, 0.14f}, {-0.58f, -0.58f}, 0.085f);
                     return std::min(head, handle);
                 });
             }},
            {"Trophy", Trophy},
            {"Palette",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) { return Circle(q, 0.8f); });
                 p.Erase([](Float2 q) {
                     float holes = Circle(q - Float2{0.32f, -0.34f}, 0.14f);
                     for (float angle : {100.0f, 150.0f, 200.0f, 40.0f}) {
                         const Float2 c = Rotate({0.5f, 0}, angle);
                         holes = std::min(holes, Circle(q - c, 0.11f));
                     }
                     return holes;
                 });
             }},
            {"Video",
             [](Painter& p) {
                 p.Paint(1, [](Float2 q) {
                     return std::min(Box(q - Float2{-0.15f, 0}, {0.48f, 0.36f}, 0.1f),
                                     Polygon(q, {{0.28f, 0}, {0.75f, 0.3f}, {0.75f, -0.3f}}));
                 });
             }},
        };
        for (int n = 1; n <= 7; ++n) {
            list.push_back({"Shape" + std::to_string(n), [n](Painter& p) { NumberShape(p, n); }});
            list.push_back({"Dice" + std::to_string(n), [n](Painter& p) { DieFace(p, n); }});
        }
        return list;
    }();
    return recipes;
}

const Recipe* Find(std::string_view name) {
    for (const auto& [known, recipe] : Recipes()) {
        if (known == name) {
            return &recipe;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<RgbaImage> PictureRaster::Draw(std::string_view name, int width, int height) {
    const Recipe* recipe = Find(name);
    if (recipe == nullptr) {
        return std::nullopt;
    }
    Painter painter(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    (*recipe)(painter);
    return painter.Finish();
}

RgbaImage PictureRaster::DrawRounded(int width, int height, float radius) {
    Painter painter(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    const float unit = std::min(width, height) / 2.0f;
    const Float2 half = painter.Half();
    painter.Paint(1, [=](Float2 p) { return Box(p, half, std::max(radius, 0.0f) / unit); });
    return painter.Finish();
}

bool PictureRaster::IsKnown(std::string_view name) {
    return Find(name) != nullptr;
}

const std::vector<std::string_view>& PictureRaster::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& entry : Recipes()) {
            list.push_back(entry.first);
        }
        return list;
    }();
    return names;
}

}  // namespace sevenfold
