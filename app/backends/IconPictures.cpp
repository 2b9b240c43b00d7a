/*
 * Draws the icons from signed distance functions: a shape takes a point and returns a value below
 * zero inside and above zero outside. That makes std::min a union and std::max an intersection,
 * and subtracting a constant grows a shape. Single-layer shapes become recipes through Icon, while
 * pictures that also cut pieces away paint and erase on the canvas themselves, in an order that
 * matters. AddIconPictures files them all under their names.
 */
#include <algorithm>
#include <cmath>

#include "app/backends/PictureBook.hpp"

namespace sevenfold {
namespace {

using namespace sdf;

using Shape = float (*)(Float2);

// The lambda holds a copy of the function pointer, so the recipe stays valid after Icon returns.
PictureRecipe Icon(Shape shape) {
    return [shape](PictureCanvas& c) { c.body.Paint(1, shape); };
}

// The box's right edge (-0.52 + 0.16 = -0.36) reaches past the cone's left edge at -0.42, so the
// two join without a seam.
float Speaker(Float2 p) {
    return std::min(
        Box(p - Float2{-0.52f, 0}, {0.16f, 0.2f}, 0.04f),
        Polygon(p, {{-0.42f, 0.2f}, {-0.02f, 0.55f}, {-0.02f, -0.55f}, {-0.42f, -0.2f}}));
}

float Cross(Float2 p, Float2 centre, float reach, float thickness) {
    return std::min(
        Segment(p, centre - Float2{reach, reach}, centre + Float2{reach, reach}, thickness),
        Segment(p, centre + Float2{-reach, reach}, centre + Float2{reach, -reach}, thickness));
}

// Turning the point by 90 degrees makes both arcs face right, away from the speaker; they share
// one centre and differ in radius.
float SoundOn(Float2 p) {
    const Float2 r = Rotate(p - Float2{0.02f, 0}, 90);
    return std::min({Speaker(p), Arc(r, 45, 0.32f, 0.065f), Arc(r, 50, 0.58f, 0.065f)});
}

float SoundOff(Float2 p) {
    return std::min(Speaker(p), Cross(p, {0.42f, 0}, 0.2f, 0.07f));
}

// Taking the absolute value of x mirrors one bar into two, spanning about 0.14 to 0.40 on either
// side of the middle.
float Pause(Float2 p) {
    return Box(Float2{std::abs(p.x), p.y} - Float2{0.27f, 0}, {0.13f, 0.55f}, 0.05f);
}

// Subtracting 0.05 moves the outline outwards by that much, which also rounds the triangle's
// corners.
float Play(Float2 p) {
    return Polygon(p, {{-0.38f, 0.58f}, {0.62f, 0}, {-0.38f, -0.58f}}) - 0.05f;
}

// A circling arrow, open at the top right.
float Restart(Float2 p) {
    const float arc = Arc(Rotate(p, -150), 150, 0.52f, 0.09f);
    // The head's flat side lies on x = 0 and is centred on y = 0.52, the arc's radius, so it sits
    // on the end of the stroke.
    const float head = Polygon(p, {{0.34f, 0.52f}, {0, 0.8f}, {0, 0.24f}});
    return std::min(arc, head);
}

// A quarter turn: an arrow bending round three quarters of a circle.
float TurnArrow(Float2 p) {
    const float arc = Arc(sdf::Rotate(p, 135), 135, 0.5f, 0.1f);
    // The head's flat side is centred on x = 0.5, the arc's radius, and its tip points up.
    const float head = Polygon(p, {{0.5f, 0.26f}, {0.24f, -0.06f}, {0.76f, -0.06f}});
    return std::min(arc, head);
}

float Close(Float2 p) {
    return Cross(p, {0, 0}, 0.5f, 0.12f);
}

float Plus(Float2 p) {
    return std::min(Segment(p, {-0.55f, 0}, {0.55f, 0}, 0.12f),
                    Segment(p, {0, -0.55f}, {0, 0.55f}, 0.12f));
}

float Check(Float2 p) {
    return std::min(Segment(p, {-0.55f, 0}, {-0.15f, -0.42f}, 0.12f),
                    Segment(p, {-0.15f, -0.42f}, {0.6f, 0.45f}, 0.12f));
}

void Lock(PictureCanvas& c) {
    c.body.Paint(1, [](Float2 p) {
        const float body = Box(p - Float2{0, -0.28f}, {0.5f, 0.38f}, 0.1f);
        const Float2 top = p - Float2{0, 0.18f};
        // The absolute value turns the circle into a ring from 0.215 to 0.385, and the max with
        // -top.y keeps just its upper half.
        const float shackle = std::max(std::abs(Circle(top, 0.3f)) - 0.085f, -top.y);
        // Straight legs carry the half ring down from y = 0.18 to -0.1, inside the body, whose top
        // is near 0.1.
        const float legs =
            Segment(Float2{std::abs(p.x), p.y}, {0.3f, 0.18f}, {0.3f, -0.1f}, 0.085f);
        return std::min({body, shackle, legs});
    });
    // The keyhole has to be erased after the body is painted; its round part and its slot overlap,
    // so they form one opening.
    c.body.Erase([](Float2 p) {
        return std::min(Circle(p - Float2{0, -0.2f}, 0.09f),
                        Box(p - Float2{0, -0.34f}, {0.04f, 0.12f}, 0.02f));
    });
}

float Hammer(Float2 p) {
    const float head = Box(Rotate(p - Float2{0.18f, 0.22f}, 45), {0.42f, 0.17f}, 0.04f);
    const float handle = Segment(p, {0.1f, 0.14f}, {-0.58f, -0.58f}, 0.085f);
    return std::min(head, handle);
}

float Trophy(Float2 p) {
    const float bowl = std::max(Circle(p - Float2{0, 0.55f}, 0.48f), p.y - 0.62f);
    // Two mirrored rings, of which the max keeps the part beyond 0.46 from the middle, so no ring
    // shows inside the bowl.
    const float handles = std::max(
        std::abs(Circle(Float2{std::abs(p.x), p.y} - Float2{0.46f, 0.38f}, 0.17f)) - 0.055f,
        0.46f - std::abs(p.x));
    const float stem = Box(p - Float2{0, -0.2f}, {0.07f, 0.2f}, 0);
    const float plinth = Box(p - Float2{0, -0.42f}, {0.2f, 0.06f}, 0.02f);
    const float base = Box(p - Float2{0, -0.56f}, {0.34f, 0.08f}, 0.03f);
    return std::min({bowl, handles, stem, plinth, base});
}

void Palette(PictureCanvas& c) {
    c.body.Paint(1, [](Float2 p) {
        return SmoothUnion(Ellipse(p, {0.82f, 0.7f}), Circle(p - Float2{0.3f, -0.5f}, 0.2f), 0.1f);
    });
    c.body.Erase([](Float2 p) {
        float holes = Circle(p - Float2{0.34f, -0.3f}, 0.13f);
        // Four paint wells lie on a circle of radius 0.48 around the centre; the larger hole set
        // before the loop is apart from them.
        for (float angle : {100.0f, 150.0f, 200.0f, 45.0f}) {
            holes = std::min(holes, Circle(p - Rotate({0.48f, 0}, angle), 0.11f));
        }
        return holes;
    });
}

float Video(Float2 p) {
    return std::min(Box(p - Float2{-0.15f, 0}, {0.48f, 0.36f}, 0.1f),
                    Polygon(p, {{0.28f, 0}, {0.75f, 0.3f}, {0.75f, -0.3f}}));
}

// The clear-brick booster: a hammer over a cracked tile.
void BoosterClearBrick(PictureCanvas& c) {
    c.body.Paint(0.75f, [](Float2 p) {
        return Box(p - Float2{-0.18f, -0.42f}, {0.42f, 0.3f}, 0.1f);
    });
    // The crack's two strokes meet at (-0.18, -0.36), starting from the tile's top edge at -0.42 +
    // 0.3 = -0.12. It is erased before the hammer is painted, so it cannot cut into the hammer.
    c.body.Erase([](Float2 p) {
        return std::min(Segment(p, {-0.3f, -0.12f}, {-0.18f, -0.36f}, 0.025f),
                        Segment(p, {-0.18f, -0.36f}, {-0.32f, -0.6f}, 0.025f));
    });
    // Dividing the point by 0.8 shrinks the hammer to 80%; multiplying the result by 0.8 brings
    // the distance back to canvas units, so edges stay as sharp as elsewhere.
    c.body.Paint(1, [](Float2 p) { return Hammer((p - Float2{0.12f, 0.12f}) / 0.8f) * 0.8f; });
}

void BoosterClearBrickAd(PictureCanvas& c) {
    // Erasing a circle of 0.36 and painting one of 0.3 leaves a clear ring 0.06 wide, which
    // separates the badge from the picture beneath it.
    BoosterClearBrick(c);
    // A small play badge: this batch is paid for by watching an advertisement.
    c.body.Erase([](Float2 p) { return Circle(p - Float2{0.55f, -0.55f}, 0.36f); });
    c.body.Paint(1, [](Float2 p) { return Circle(p - Float2{0.55f, -0.55f}, 0.3f); });
    // The triangle is cut out of the badge. Its centroid lies a little left of its own origin, so
    // the shift to 0.57 brings it to about 0.556, close to the badge's centre at 0.55.
    c.body.Erase([](Float2 p) { return Play((p - Float2{0.57f, -0.55f}) / 0.3f) * 0.3f; });
}

}  // namespace

void AddIconPictures(PictureBook& book) {
    book.insert(book.end(), {
                                {"Rotate", Icon(TurnArrow)},
                                {"Icons/SoundOn", Icon(SoundOn)},
                                {"Icons/SoundOff", Icon(SoundOff)},
                                {"Icons/Pause", Icon(Pause)},
                                {"Icons/Play", Icon(Play)},
                                {"Icons/Restart", Icon(Restart)},
                                {"Icons/Close", Icon(Close)},
                                {"Icons/Plus", Icon(Plus)},
                                {"Icons/Check", Icon(Check)},
                                {"Icons/Lock", Lock},
                                {"Icons/Hammer", Icon(Hammer)},
                                {"Icons/Trophy", Icon(Trophy)},
                                {"Icons/Palette", Palette},
                                {"Icons/Video", Icon(Video)},
                                {"BoosterClearBrick", BoosterClearBrick},
                                {"BoosterClearBrickAd", BoosterClearBrickAd},
                            });
}

}  // namespace sevenfold
