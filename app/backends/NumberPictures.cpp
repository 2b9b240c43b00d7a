/*
 * Describes the number pictures as signed distances in coordinates centred on the picture with y
 * up: a distance is negative inside a shape, std::min joins shapes, std::max keeps their overlap,
 * and subtracting a constant grows a shape and rounds its corners. AddNumberPictures stores one
 * named recipe per picture, a lambda that paints the body layer of the canvas it is given. The
 * fruit, candy and gem recipes first paint one silhouette and then erase details from it, so Paint
 * has to come before Erase. Numbers run from 1 to 7, and each switch draws 7 in its default
 * branch.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "app/backends/PictureBook.hpp"

// The pictures that stand for the numbers 1 to 7 on picture themes, one set per theme. Each
// set keeps its seven outlines clearly apart, and details are cut out (showing the brick's
// body through them) rather than shaded, so they read in any label colour.

namespace sevenfold {
namespace {

using namespace sdf;

constexpr float kPi = 3.14159265f;

// A thin line along the outline of a shape given by its distance: for cut-in facet lines.
float Outline(float distance, float thickness) {
    // The band reaches `thickness` to either side of the edge, so the line is twice that wide:
    // 0.022 gives a line of 0.044.
    return std::abs(distance) - thickness;
}

// An eight-pointed star turns into a regular octagon when its inner radius equals the distance
// from the centre to the middle of a side, radius × cos 22.5° (0.36 gives about 0.333): the dents
// then lie on straight edges. The turn by half a step puts the corners at 22.5° from the vertical,
// where the round brilliant's facet lines start.
float Octagon(Float2 p, float radius) {
    return Star(Rotate(p, 22.5f), 8, radius, radius * std::cos(kPi / 8));
}

float Stripes(Float2 p, float frequency, float width) {
    const float t = (p.x + p.y) * frequency;
    return (std::abs(t - std::round(t)) - width) / frequency;
}

// --- outlines -------------------------------------------------------------------------------

float ShapeOf(int number, Float2 p) {
    switch (number) {
        case 1:
            return Circle(p, 0.6f);
        case 2:
            // Growing the triangle by 0.05 rounds its corners and pushes its top to 0.65 and its
            // base to −0.53.
            return Polygon(p, {{0, 0.6f}, {0.6f, -0.48f}, {-0.6f, -0.48f}}) - 0.05f;
        case 3:
            return Box(p, {0.5f, 0.5f}, 0.1f);
        case 4:
            return Polygon(p, {{0, 0.66f}, {0.52f, 0}, {0, -0.66f}, {-0.52f, 0}}) - 0.03f;
        case 5:
            return Star(p - Float2{0, 0.03f}, 5, 0.68f, 0.3f);
        case 6:
            // Dividing the point by 1.05 enlarges the heart by that factor, and multiplying the
            // result by the same factor makes it a distance in canvas units again; change both
            // together. Adding 0.56 to y moves the heart down.
            return Heart((p + Float2{0, 0.56f}) / 1.05f) * 1.05f;
        default:
            // Box takes half sizes, so the two crossed bars are each 1.24 long and 0.4 wide.
            return std::min(Box(p, {0.62f, 0.2f}, 0.06f), Box(p, {0.2f, 0.62f}, 0.06f));
    }
}

// --- pips -----------------------------------------------------------------------------------

// Pips on the usual die layout; seven is six with a centre pip.
void Pips(SdfPainter& paint, int pips, Float2 centre, float spacing, float radius, float shade) {
    struct Pip {
        Float2 at;
        bool shown;
    };
    const float s = spacing;
    // The pips come on in symmetric groups: the centre for odd counts, one diagonal from 2, the
    // other from 4 and the two sides from 6. So 5 shows 1 + 2 + 2, and 7 shows 1 + 2 + 2 + 2.
    const Pip layout[] = {
        {{0, 0}, pips % 2 == 1}, {{-s, s}, pips >= 2}, {{s, -s}, pips >= 2}, {{s, s}, pips >= 4},
        {{-s, -s}, pips >= 4},   {{-s, 0}, pips >= 6}, {{s, 0}, pips >= 6},
    };
    for (const Pip& pip : layout) {
        if (pip.shown) {
            const Float2 c = centre + pip.at;
            // The two corners give the square that just encloses the pip; a shape reaching further
            // than `radius` needs larger bounds.
            paint.Paint(shade, [=](Float2 p) { return Circle(p - c, radius); },
                        {c - Float2{radius, radius}, c + Float2{radius, radius}});
        }
    }
}

// A die-face tile: the sample bricks of a theme's preview.
void DieTile(PictureCanvas& c, int pips) {
    const Float2 half = c.body.Half();
    const float lip = 0.1f;
    // The full tile goes down first at shade 0.72. The face painted over it is moved up by half
    // the lip and shortened by as much at each end, so the tops coincide and a strip 0.1 high of
    // the first shade shows along the bottom.
    c.body.Paint(0.72f, [=](Float2 p) { return Box(p, half, 0.36f); });
    c.body.Paint(1, [=](Float2 p) {
        return Box(p - Float2{0, lip / 2}, {half.x, half.y - lip / 2}, 0.36f);
    });
    // The pips are centred on the raised face rather than on the whole tile, and their spacing
    // follows the shorter side, so the layout stays square on a long brick.
    Pips(c.body, pips, {0, lip / 2}, 0.42f * std::min(half.x, half.y), 0.13f, 0.3f);
}

// --- fruit ----------------------------------------------------------------------------------

void Fruit(SdfPainter& paint, int number) {
    switch (number) {
        case 1:  // cherries
            // Each stem starts just inside its cherry (the left one at −0.06, with the cherry's
            // top at −0.32 + 0.28 = −0.04), so no gap opens between them, and both end at the same
            // point beside the leaf.
            paint.Paint(1, [](Float2 p) {
                return std::min({Circle(p - Float2{-0.3f, -0.32f}, 0.28f),
                                 Circle(p - Float2{0.28f, -0.4f}, 0.28f),
                                 Segment(p, {-0.3f, -0.06f}, {0.08f, 0.55f}, 0.045f),
                                 Segment(p, {0.28f, -0.14f}, {0.08f, 0.55f}, 0.045f),
                                 Ellipse(Rotate(p - Float2{0.3f, 0.58f}, -25), {0.22f, 0.1f})});
            });
            paint.Erase([](Float2 p) {
                return std::min(Circle(p - Float2{-0.4f, -0.22f}, 0.06f),
                                Circle(p - Float2{0.18f, -0.3f}, 0.06f));
            });
            break;
        case 2:  // lemon
            // The point is turned once and all three parts use it, so they tilt together. The tips
            // are circles centred on the ends of the ellipse's long axis, half sunk into it.
            paint.Paint(1, [](Float2 p) {
                const Float2 q = Rotate(p, -25);
                return std::min({Ellipse(q, {0.6f, 0.42f}), Circle(q - Float2{0.6f, 0}, 0.1f),
                                 Circle(q - Float2{-0.6f, 0}, 0.1f)});
            });
            paint.Erase([](Float2 p) {
                return Ellipse(Rotate(p - Float2{-0.1f, 0.18f}, -25), {0.26f, 0.055f});
            });
            break;
        case 3:  // apple
            // A plain minimum of the two circles would leave sharp notches where they cross at the
            // top and bottom; the smooth union fills them over a blend of 0.1.
            paint.Paint(1, [](Float2 p) {
                const float body = SmoothUnion(Circle(p - Float2{-0.22f, -0.1f}, 0.44f),
                                               Circle(p - Float2{0.22f, -0.1f}, 0.44f), 0.1f);
                return std::min({body, Segment(p, {0, 0.26f}, {0.08f, 0.66f}, 0.05f),
                                 Ellipse(Rotate(p - Float2{0.3f, 0.56f}, 30), {0.2f, 0.09f})});
            });
            paint.Erase([](Float2 p) {
                return Ellipse(Rotate(p - Float2{-0.3f, 0.02f}, 20), {0.07f, 0.16f});
            });
            break;
        case 4:  // pear
            // The wide blend of 0.25 draws the large and the small circle together into a sloping
            // neck.
            paint.Paint(1, [](Float2 p) {
                const float body = SmoothUnion(Circle(p - Float2{0, -0.3f}, 0.42f),
                                               Circle(p - Float2{0, 0.2f}, 0.24f), 0.25f);
                return std::min({body, Segment(p, {0, 0.4f}, {0.06f, 0.7f}, 0.045f),
                                 Ellipse(Rotate(p - Float2{0.24f, 0.6f}, 25), {0.16f, 0.07f})});
            });
            paint.Erase([](Float2 p) {
                return Ellipse(Rotate(p - Float2{-0.2f, -0.3f}, 10), {0.07f, 0.16f});
            });
            break;
        case 5:  // strawberry
            // Growth by 0.14 turns the pointed triangle into a plump berry: its top edge rises
            // from 0.28 to 0.42, under the star of leaves centred at 0.4.
            paint.Paint(1, [](Float2 p) {
                const float body = Polygon(p, {{-0.5f, 0.28f}, {0.5f, 0.28f}, {0, -0.64f}}) - 0.14f;
                return std::min(body, Star(p - Float2{0, 0.4f}, 5, 0.32f, 0.12f));
            });
            paint.Erase([](Float2 p) {
                // The minimum over the list keeps the nearest seed. It has to start from a
                // positive value, which counts as outside, or the erase would cut everywhere.
                float seeds = 1;
                const Float2 at[] = {{-0.3f, 0.12f},  {0, 0.14f},     {0.3f, 0.12f},
                                     {-0.16f, -0.1f}, {0.16f, -0.1f}, {0, -0.32f}};
                for (Float2 c : at) {
                    seeds = std::min(seeds, Ellipse(p - c, {0.035f, 0.055f}));
                }
                return seeds;
            });
            break;
        case 6:  // grapes
            paint.Paint(1, [](Float2 p) {
                float grapes =
                    std::min(Segment(p, {0, 0.42f}, {0.06f, 0.7f}, 0.04f),
                             Ellipse(Rotate(p - Float2{0.24f, 0.6f}, 20), {0.2f, 0.09f}));
                // Neighbouring centres lie at least 0.34 apart and the radius is 0.16, so gaps of
                // 0.02 or more keep the grapes apart. The erase step repeats this list for the
                // highlights: move a grape in both.
                const Float2 at[] = {{-0.34f, 0.26f},  {0, 0.28f},      {0.34f, 0.26f},
                                     {-0.17f, -0.04f}, {0.17f, -0.04f}, {0, -0.34f}};
                for (Float2 c : at) {
                    grapes = std::min(grapes, Circle(p - c, 0.16f));
                }
                return grapes;
            });
            paint.Erase([](Float2 p) {
                float shine = 1;
                const Float2 at[] = {{-0.34f, 0.26f},  {0, 0.28f},      {0.34f, 0.26f},
                                     {-0.17f, -0.04f}, {0.17f, -0.04f}, {0, -0.34f}};
                for (Float2 c : at) {
                    shine = std::min(shine, Circle(p - c - Float2{-0.06f, 0.06f}, 0.035f));
                }
                return shine;
            });
            break;
        default:  // a slice of watermelon
            // The second term cuts the disc at y = 0.3, the height of its centre, which leaves the
            // lower half.
            paint.Paint(1, [](Float2 p) {
                return std::max(Circle(p - Float2{0, 0.3f}, 0.8f), p.y - 0.3f);
            });
            paint.Erase([](Float2 p) {
                // The rind line covers radii 0.61 to 0.67 and stops at y = 0.27, 0.03 below the
                // slice's flat edge, so a narrow bridge still joins the rind to the flesh.
                float cut =
                    std::max(Outline(Circle(p - Float2{0, 0.3f}, 0.64f), 0.03f), p.y - 0.27f);
                const Float2 seeds[] = {{-0.32f, 0.08f},
                                        {0, -0.06f},
                                        {0.32f, 0.08f},
                                        {-0.16f, -0.26f},
                                        {0.16f, -0.26f}};
                for (Float2 c : seeds) {
                    cut = std::min(cut, Ellipse(p - c, {0.04f, 0.065f}));
                }
                return cut;
            });
            break;
    }
}

// --- candy ----------------------------------------------------------------------------------

void Candy(SdfPainter& paint, int number) {
    switch (number) {
        case 1:  // lollipop
            paint.Paint(1, [](Float2 p) {
                return std::min(Circle(p - Float2{0, 0.22f}, 0.46f),
                                Segment(p, {0, -0.2f}, {0, -0.8f}, 0.06f));
            });
            paint.Erase([](Float2 p) {
                const Float2 q = p - Float2{0, 0.22f};
                return std::min(Outline(Circle(q, 0.3f), 0.035f),
                                Outline(Circle(q, 0.14f), 0.035f));
            });
            break;
        case 2:  // wrapped sweet
            paint.Paint(1, [](Float2 p) {
                // Taking |x| mirrors the picture, so one triangle makes the wrapper's ends on both
                // sides.
                const Float2 m{std::abs(p.x), p.y};
                return std::min(Ellipse(p, {0.36f, 0.27f}),
                                Polygon(m, {{0.26f, 0}, {0.76f, 0.3f}, {0.76f, -0.3f}}) - 0.03f);
            });
            paint.Erase([](Float2 p) {
                // The stripes are kept to an ellipse smaller than the sweet (0.3 by 0.22 inside
                // 0.36 by 0.27), which leaves an uncut rim around them.
                return std::max(Stripes(p, 4.0f, 0.09f), Ellipse(p, {0.3f, 0.22f}));
            });
            break;
        case 3:  // heart sweet
            paint.Paint(1, [](Float2 p) { return Heart((p + Float2{0, 0.58f}) / 1.05f) * 1.05f; });
            paint.Erase([](Float2 p) {
                return Ellipse(Rotate(p - Float2{-0.28f, 0.22f}, 40), {0.12f, 0.05f});
            });
            break;
        case 4:  // candy cane
            paint.Paint(1, [](Float2 p) {
                // The hook is the part of a ring above y = 0.3. Its left side lies at x = 0.08 −
                // 0.3 = −0.22, exactly where the stem starts, and both are 0.14 to each side of
                // their middle line, so they meet flush.
                const float hook =
                    std::max(Outline(Circle(p - Float2{0.08f, 0.3f}, 0.3f), 0.14f), 0.3f - p.y);
                return std::min(hook, Segment(p, {-0.22f, 0.3f}, {-0.22f, -0.76f}, 0.14f));
            });
            // The stripes need no limit of their own: erasing takes away only what has been
            // painted.
            paint.Erase([](Float2 p) { return Stripes(p, 3.0f, 0.13f); });
            break;
        case 5:  // star sweet
            paint.Paint(1, [](Float2 p) {
                return Star(p - Float2{0, 0.02f}, 5, 0.66f, 0.34f) - 0.06f;
            });
            paint.Erase([](Float2 p) { return Circle(p - Float2{-0.16f, 0.2f}, 0.06f); });
            break;
        case 6:  // sprinkled ring
            // A band of 0.24 to each side of radius 0.5 gives a ring from 0.26 to 0.74.
            paint.Paint(1, [](Float2 p) { return Outline(Circle(p, 0.5f), 0.24f); });
            paint.Erase([](Float2 p) {
                float sprinkles = 1;
                for (int i = 0; i < 8; ++i) {
                    // The centres stand 45° apart on the middle of the ring. The tilt cycles
                    // through 60°, 95° and 130° from each centre's own angle, so neighbours never
                    // lie the same way round the ring: for i = 1 the centre is at 65° and the
                    // sprinkle points to 160°.
                    const float angle = i * 45.0f + 20.0f;
                    const Float2 c = Rotate({0.5f, 0}, angle);
                    const Float2 d = Rotate({0.07f, 0}, angle + 60.0f + 35.0f * (i % 3));
                    sprinkles = std::min(sprinkles, Segment(p, c - d, c + d, 0.028f));
                }
                return sprinkles;
            });
            break;
        default:  // ice cream
            paint.Paint(1, [](Float2 p) {
                const float cone = Polygon(p, {{-0.32f, -0.02f}, {0.32f, -0.02f}, {0, -0.82f}});
                const float scoop =
                    SmoothUnion(Circle(p - Float2{0, 0.3f}, 0.38f),
                                Box(p - Float2{0, 0.04f}, {0.42f, 0.08f}, 0.08f), 0.1f);
                return std::min(cone, scoop);
            });
            paint.Erase([](Float2 p) {
                const float rim = Segment(p, {-0.45f, -0.06f}, {0.45f, -0.06f}, 0.025f);
                // std::fmod takes the sign of its first argument, so 2 is added to keep both sums
                // positive across the picture and the lines evenly spaced, one every 0.22.
                const float waffle =
                    std::max(std::min(Outline(std::fmod(p.x + p.y + 2.0f, 0.22f) - 0.11f, 0.018f),
                                      Outline(std::fmod(p.x - p.y + 2.0f, 0.22f) - 0.11f, 0.018f)),
                             -0.1f - p.y);
                return std::min(rim, waffle);
            });
            break;
    }
}

// --- gems -----------------------------------------------------------------------------------

void Gems(SdfPainter& paint, int number) {
    switch (number) {
        case 1:  // round brilliant
            paint.Paint(1, [](Float2 p) { return Circle(p, 0.62f); });
            paint.Erase([](Float2 p) {
                float lines = Outline(Octagon(p, 0.36f), 0.022f);
                for (int i = 0; i < 8; ++i) {
                    const Float2 corner = Rotate({0, 0.36f}, 22.5f + 45.0f * i);
                    // Each line runs from a corner of the octagon to 0.36 × 1.75 = 0.63, just past
                    // the stone's edge at 0.62, so it cuts through to the rim.
                    lines = std::min(lines, Segment(p, corner, corner * 1.75f, 0.022f));
                }
                return lines;
            });
            break;
        case 2:  // step cut
            paint.Paint(1, [](Float2 p) {
                // Folding the point into one quarter cuts all four corners with a single diagonal.
                // The box's corner has x + y = 1.12, so the limit of 0.96 takes 0.16 off each side
                // there; 0.7071 (one over √2) turns the sum into a distance.
                const Float2 q{std::abs(p.x), std::abs(p.y)};
                return std::max(Box(p, {0.48f, 0.64f}, 0), (q.x + q.y - 0.96f) * 0.7071f);
            });
            paint.Erase([](Float2 p) {
                const Float2 q{std::abs(p.x), std::abs(p.y)};
                const float inner =
                    std::max(Box(p, {0.28f, 0.44f}, 0), (q.x + q.y - 0.6f) * 0.7071f);
                // The segment uses the folded point as well, so it appears four times, joining the
                // inner outline to the outer cut corners.
                return std::min(Outline(inner, 0.022f),
                                Segment(q, {0.28f, 0.32f}, {0.48f, 0.5f}, 0.022f));
            });
            break;
        case 3:  // trillion
            paint.Paint(1, [](Float2 p) {
                return Polygon(p, {{0, 0.68f}, {0.68f, -0.5f}, {-0.68f, -0.5f}}) - 0.04f;
            });
            paint.Erase([](Float2 p) {
                const float inner = Polygon(p, {{0, 0.3f}, {0.3f, -0.22f}, {-0.3f, -0.22f}});
                return std::min({Outline(inner, 0.022f), Segment(p, {0, 0.3f}, {0, 0.7f}, 0.022f),
                                 Segment(p, {0.3f, -0.22f}, {0.7f, -0.52f}, 0.022f),
                                 Segment(p, {-0.3f, -0.22f}, {-0.7f, -0.52f}, 0.022f)});
            });
            break;
        case 4:  // heart cut
            paint.Paint(1, [](Float2 p) { return Heart((p + Float2{0, 0.58f}) / 1.05f) * 1.05f; });
            paint.Erase([](Float2 p) {
                // The heart's own function at half size, moved so that its outline lies within the
                // stone; the 0.5 appears twice for the same reason as 1.05 above.
                return Outline(Heart((p + Float2{0, 0.28f}) / 0.5f) * 0.5f, 0.022f);
            });
            break;
        case 5:  // marquise
            // The overlap of two circles is a pointed lens: half its width is 0.86 − 0.5 = 0.36,
            // and its tips lie at ±√(0.86² − 0.5²), about ±0.7.
            paint.Paint(1, [](Float2 p) {
                return std::max(Circle(p - Float2{0.5f, 0}, 0.86f),
                                Circle(p - Float2{-0.5f, 0}, 0.86f));
            });
            paint.Erase([](Float2 p) {
                const float inner =
                    std::max(Circle(p - Float2{0.5f, 0}, 0.7f), Circle(p - Float2{-0.5f, 0}, 0.7f));
                // The inner lens has its tips at about ±0.49, so the middle line runs from one to
                // the other.
                return std::min(Outline(inner, 0.022f), Segment(p, {0, -0.5f}, {0, 0.5f}, 0.022f));
            });
            break;
        case 6:  // pear drop
            paint.Paint(1, [](Float2 p) {
                return SmoothUnion(Circle(p - Float2{0, -0.22f}, 0.44f),
                                   Polygon(p, {{-0.3f, 0.02f}, {0.3f, 0.02f}, {0, 0.76f}}), 0.12f);
            });
            paint.Erase([](Float2 p) {
                const float inner =
                    SmoothUnion(Circle(p - Float2{0, -0.22f}, 0.24f),
                                Polygon(p, {{-0.16f, -0.08f}, {0.16f, -0.08f}, {0, 0.4f}}), 0.06f);
                return Outline(inner, 0.022f);
            });
            break;
        default:  // crystal
            paint.Paint(1, [](Float2 p) {
                return Polygon(p, {{0, 0.78f},
                                   {0.44f, 0.42f},
                                   {0.44f, -0.42f},
                                   {0, -0.78f},
                                   {-0.44f, -0.42f},
                                   {-0.44f, 0.42f}});
            });
            paint.Erase([](Float2 p) {
                // With |x| the three segments become six: two upright edges at ±0.16, and slanting
                // ones that meet at the top and bottom points.
                const Float2 m{std::abs(p.x), p.y};
                return std::min({Segment(m, {0.16f, 0.5f}, {0.16f, -0.5f}, 0.022f),
                                 Segment(m, {0.16f, 0.5f}, {0, 0.78f}, 0.022f),
                                 Segment(m, {0.16f, -0.5f}, {0, -0.78f}, 0.022f)});
            });
            break;
    }
}

}  // namespace

// Adds six recipes for each number, 42 in all, to the end of the book; "Pictures/Fruit/3" is the
// apple. The lambdas capture n by value because the book keeps them after the loop variable is
// gone.
void AddNumberPictures(PictureBook& book) {
    for (int n = 1; n <= 7; ++n) {
        const std::string number = std::to_string(n);
        book.push_back({"Pictures/Shapes/" + number, [n](PictureCanvas& c) {
                            c.body.Paint(1, [n](Float2 p) { return ShapeOf(n, p); });
                        }});
        book.push_back({"Pictures/Pips/" + number, [n](PictureCanvas& c) {
                            Pips(c.body, n, {0, 0}, 0.46f, 0.15f, 1);
                        }});
        book.push_back({"Pictures/Fruit/" + number, [n](PictureCanvas& c) { Fruit(c.body, n); }});
        book.push_back({"Pictures/Candy/" + number, [n](PictureCanvas& c) { Candy(c.body, n); }});
        book.push_back({"Pictures/Gems/" + number, [n](PictureCanvas& c) { Gems(c.body, n); }});
        book.push_back({"Dice/" + number, [n](PictureCanvas& c) { DieTile(c, n); }});
    }
}

}  // namespace sevenfold
