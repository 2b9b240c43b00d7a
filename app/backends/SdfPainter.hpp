#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/backends/RgbaImage.hpp"
#include "platform/Float2.hpp"

namespace sevenfold {

// Signed distances to simple shapes (negative inside), in the units of the point: the
// building blocks of the code-drawn pictures.
namespace sdf {

Float2 Rotate(Float2 p, float degrees);
float Circle(Float2 p, float radius);
// A rectangle of half extents `half` with corners rounded to `radius`.
float Box(Float2 p, Float2 half, float radius);
// A capsule: the segment a–b thickened by `radius`.
float Segment(Float2 p, Float2 a, Float2 b, float radius);
// A simple polygon, vertices in order.
float Polygon(Float2 p, std::initializer_list<Float2> vertices);
// A regular star with `points` points, the first pointing up.
float Star(Float2 p, int points, float outer, float inner);
// A heart whose point is at the origin and whose lobes reach up to about y = 1.1.
float Heart(Float2 p);
// An arc of a circle, symmetric about the upward axis, spanning ±halfDegrees from it.
float Arc(Float2 p, float halfDegrees, float radius, float thickness);
// An ellipse (a close approximation, exact on the axes).
float Ellipse(Float2 p, Float2 radii);
// A union that rounds the seam over `k` units.
float SmoothUnion(float a, float b, float k);

}  // namespace sdf

// A colour of a picture, each channel 0 … 1; the renderer multiplies it by the image's colour.
struct Rgb {
    float r = 1;
    float g = 1;
    float b = 1;

    static constexpr Rgb Grey(float shade) { return {shade, shade, shade}; }
};

// Paints anti-aliased shapes into a picture with alpha, in shape units: origin at the
// centre, y up, 1 unit = half the shorter side. Most pictures are grey, from 0 (black) to 1
// (white: the tint colour exactly), so any theme can colour them; a few (the coin) carry
// colours of their own. Memory is taken on the first paint.
//
// A painter may hold only a band of the picture's rows (firstRow, rows): it paints the same
// picture, in the same units, but keeps and visits only those rows, so a large picture can be
// painted band by band (on several threads, in a fraction of the memory) with exactly the
// pixels of a painter holding it whole.
class SdfPainter {
public:
    using Distance = std::function<float(Float2)>;
    // A rectangle of shape units (min corner, max corner) beyond which a shape is known to be
    // empty: painting only visits the pixels inside it.
    struct Bounds {
        Float2 min;
        Float2 max;
    };

    SdfPainter(int width, int height);
    SdfPainter(int width, int height, int firstRow, int rows);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Half the area's width and height in shape units (the shorter is 1).
    Float2 Half() const { return {width_ / (2 * unit_), height_ / (2 * unit_)}; }
    float PixelsPerUnit() const { return unit_; }
    bool IsBlank() const { return alpha_.empty(); }

    // Lays a shape of one grey shade (or colour) over what is there.
    void Paint(float shade, const Distance& distance) { Paint(Rgb::Grey(shade), distance); }
    void Paint(float shade, const Distance& distance, Bounds bounds) {
        Paint(Rgb::Grey(shade), distance, bounds);
    }
    void Paint(Rgb colour, const Distance& distance);
    void Paint(Rgb colour, const Distance& distance, Bounds bounds);
    // Cuts a shape out of what is there.
    void Erase(const Distance& distance);
    void Erase(const Distance& distance, Bounds bounds);
    // Sets every pixel's shade and alpha from its position.
    void Fill(const std::function<std::pair<float, float>(Float2)>& shadeAndAlpha);

    RgbaImage Finish() const;
    // Writes the band's pixels into its rows of `image` (width × height of the whole
    // picture, already sized). A blank painter writes nothing.
    void FinishInto(RgbaImage& image) const;

private:
    template <typename Visit>
    void ForEachPixel(Bounds bounds, Visit visit);
    void Allocate();
    float Coverage(float distance) const;

    int width_;
    int height_;
    int firstRow_ = 0;
    int rows_;
    float unit_;
    std::vector<Rgb> colour_;
    std::vector<float> alpha_;
};

}  // namespace sevenfold
