#include <algorithm>
#include <cmath>

#include "app/backends/PictureBook.hpp"

namespace sevenfold {
namespace {

using namespace sdf;

// Corner radii as fractions of the shorter side.
PictureRecipe RoundedBody(float radiusFraction) {
    return [=](PictureCanvas& c) {
        const Float2 half = c.body.Half();
        c.body.Paint(1, [=](Float2 p) { return Box(p, half, radiusFraction * 2); });
    };
}

// A tile standing on the board: its face in the exact colour over a darker lip, with a
// faint sheen along the face's top edge.
void Brick(PictureCanvas& c) {
    const Float2 half = c.body.Half();
    const float lip = 0.1f;
    const Float2 faceCentre{0, lip / 2};
    const Float2 faceHalf{half.x, half.y - lip / 2};
    c.body.Paint(0.72f, [=](Float2 p) { return Box(p, half, 0.36f); });
    c.body.Paint(1, [=](Float2 p) { return Box(p - faceCentre, faceHalf, 0.36f); });
    c.light.Paint(0.1f, [=](Float2 p) {
        const float face = Box(p - faceCentre, faceHalf - Float2{0.05f, 0.05f}, 0.31f);
        const float band = (half.y - 0.2f) - p.y;
        return std::max(face, band);
    });
}

// A hollow in the board for a free cell: shaded along its top edge, where the rim's shadow
// falls.
void Cell(PictureCanvas& c) {
    const Float2 half = c.body.Half();
    const float shadow = 0.08f;
    c.body.Paint(0.82f, [=](Float2 p) { return Box(p, half, 0.34f); });
    c.body.Paint(1, [=](Float2 p) {
        return Box(p + Float2{0, shadow / 2}, {half.x, half.y - shadow / 2}, 0.34f);
    });
}

// A gold coin whatever the theme: its own colours, a rim, an embossed star and a glint.
void Coin(PictureCanvas& c) {
    constexpr Rgb kRim{0.78f, 0.52f, 0.1f};
    constexpr Rgb kFace{0.98f, 0.76f, 0.2f};
    constexpr Rgb kStar{0.86f, 0.6f, 0.12f};
    c.body.Paint(kRim, [](Float2 p) { return Circle(p, 0.95f); });
    c.body.Paint(kFace, [](Float2 p) { return Circle(p, 0.78f); });
    c.body.Paint(kStar, [](Float2 p) { return Star(p, 5, 0.5f, 0.22f); });
    c.light.Paint(0.5f, [](Float2 p) { return Arc(Rotate(p, 40), 35, 0.66f, 0.05f); });
}

// The maximum number: a seven-pointed star with a ring at its heart.
void XBrick(PictureCanvas& c) {
    c.body.Paint(1, [](Float2 p) { return Star(p, 7, 0.8f, 0.46f) - 0.03f; });
    c.body.Erase([](Float2 p) { return std::abs(Circle(p, 0.24f)) - 0.035f; });
}

// A burst of fire: warm colours of its own, brightest at the heart.
void Explosion(PictureCanvas& c) {
    constexpr Rgb kOuter{0.96f, 0.45f, 0.12f};
    constexpr Rgb kMiddle{1.0f, 0.74f, 0.22f};
    constexpr Rgb kCore{1.0f, 0.95f, 0.75f};
    c.body.Paint(kOuter, [](Float2 p) {
        // Uneven rays: two stars turned against each other.
        return std::min(Star(p, 9, 0.95f, 0.5f), Star(Rotate(p, 20), 9, 0.78f, 0.45f));
    });
    c.body.Paint(kMiddle, [](Float2 p) { return Star(Rotate(p, 10), 9, 0.62f, 0.38f); });
    c.body.Paint(kCore, [](Float2 p) { return Circle(p, 0.3f); });
    c.light.Fill([](Float2 p) {
        const float fade = std::max(0.0f, 1 - p.Length() / 0.7f);
        return std::pair{1.0f, 0.5f * fade * fade};
    });
}

// A cut gem seen from the front, each facet its own shade.
void Gem(PictureCanvas& c) {
    c.body.Paint(0.78f, [](Float2 p) {
        return Polygon(
            p, {{-0.5f, 0.55f}, {0.5f, 0.55f}, {0.85f, 0.15f}, {0, -0.75f}, {-0.85f, 0.15f}});
    });
    c.body.Paint(0.9f, [](Float2 p) {
        return Polygon(p, {{-0.5f, 0.55f}, {-0.3f, 0.55f}, {-0.45f, 0.15f}, {-0.85f, 0.15f}});
    });
    c.body.Paint(0.66f, [](Float2 p) {
        return Polygon(p, {{0.3f, 0.55f}, {0.5f, 0.55f}, {0.85f, 0.15f}, {0.45f, 0.15f}});
    });
    c.body.Paint(1, [](Float2 p) {
        return Polygon(p, {{-0.3f, 0.55f}, {0.3f, 0.55f}, {0.45f, 0.15f}, {-0.45f, 0.15f}});
    });
    c.body.Paint(0.58f, [](Float2 p) {
        return Polygon(p, {{-0.85f, 0.15f}, {-0.45f, 0.15f}, {0, -0.75f}});
    });
    c.body.Paint(0.9f, [](Float2 p) {
        return Polygon(p, {{-0.45f, 0.15f}, {0.45f, 0.15f}, {0, -0.75f}});
    });
    c.light.Paint(0.8f,
                  [](Float2 p) {
                      return Star(p - Float2{-0.22f, 0.38f}, 4, 0.16f, 0.04f);
                  },
                  {{-0.4f, 0.2f}, {-0.04f, 0.56f}});
}

}  // namespace

void AddBodyPictures(PictureBook& book) {
    book.insert(
        book.end(),
        {
            {"Square", RoundedBody(0)},
            {"Rounded", RoundedBody(0.2f)},
            {"Brick", Brick},
            {"Cell", Cell},
            {"Panel", RoundedBody(0.045f)},
            {"Pill", RoundedBody(0.5f)},
            {"Circle",
             [](PictureCanvas& c) { c.body.Paint(1, [](Float2 p) { return Circle(p, 1); }); }},
            {"Ring",
             [](PictureCanvas& c) {
                 c.body.Paint(1, [](Float2 p) { return std::abs(Circle(p, 0.85f)) - 0.14f; });
             }},
            {"Gem", Gem},
            {"Star",
             [](PictureCanvas& c) {
                 c.body.Paint(1, [](Float2 p) { return Star(p, 5, 0.95f, 0.42f); });
             }},
            {"Coin", Coin},
            {"XBrick", XBrick},
            {"Explosion", Explosion},
            {"Spark",
             [](PictureCanvas& c) {
                 c.body.Fill([](Float2 p) {
                     const float fade = std::max(0.0f, 1 - p.Length());
                     return std::pair{1.0f, fade * fade};
                 });
             }},
            {"Shard",
             [](PictureCanvas& c) {
                 c.body.Paint(0.8f, [](Float2 p) {
                     return Polygon(p,
                                    {{-0.2f, 0.9f}, {0.5f, 0.1f}, {0.1f, -0.9f}, {-0.45f, -0.2f}});
                 });
                 c.body.Paint(1, [](Float2 p) {
                     return Polygon(p, {{-0.2f, 0.9f}, {0.5f, 0.1f}, {0, 0}});
                 });
             }},
        });
}

}  // namespace sevenfold
