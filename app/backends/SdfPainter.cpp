/*
 * Turns signed distance functions into anti-aliased pixels. A paint call walks the pixel centres
 * of the painter's band, converts each to shape units, asks the shape for its distance there and
 * blends the resulting coverage into float colour and alpha buffers. FinishInto then rounds those
 * buffers to bytes at the band's place in the whole picture. The buffers are allocated by the
 * first call that visits pixels, and an empty alpha_ is what marks a painter as blank.
 */
#include "app/backends/SdfPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sevenfold {
namespace sdf {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Dot(Float2 a, Float2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

Float2 Rotate(Float2 p, float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Circle(Float2 p, float radius) {
    return p.Length() - radius;
}

// Moves the origin to the centre of the rounded corner, then subtracts the radius again. With half
// {1, 0.5} and radius 0.2, the point {1, 0} gives q = {0.2, -0.3}, an outside length of 0.2 and a
// result of 0, right on the edge. The min term is what gives points deep inside their negative
// distance.
float Box(Float2 p, Float2 half, float radius) {
    // A radius above the shorter half extent is cut down to it, so an oversized one yields fully
    // rounded ends.
    radius = std::min({radius, half.x, half.y});
    const Float2 q{std::abs(p.x) - half.x + radius, std::abs(p.y) - half.y + radius};
    const Float2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// h is how far along a–b the nearest point lies, clamped so that the ends become round caps. The
// ends must differ, as their squared distance is the divisor.
float Segment(Float2 p, Float2 a, Float2 b, float radius) {
    const Float2 pa = p - a;
    const Float2 ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).Length() - radius;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed by a horizontal ray from p, so an odd number of crossings means inside,
// whichever way the vertices wind. At least one vertex is required.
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

float Star(Float2 p, int points, float outer, float inner) {
    const float sector = 2 * kPi / points;
    // Fold the point into the half-sector beside the upward point.
    float angle = std::atan2(p.x, p.y);
    // With five points a sector is 72 degrees: a point at 80 becomes (80 + 36) mod 72 - 36 = 8
    // degrees from its nearest tip. The abs in q then mirrors the two halves, leaving a single
    // edge to measure.
    angle = std::fmod(std::abs(angle) + sector / 2, sector) - sector / 2;
    const float r = p.Length();
    const Float2 q{std::abs(r * std::sin(angle)), r * std::cos(angle)};
    const Float2 tip{0, outer};
    const Float2 valley{inner * std::sin(sector / 2), inner * std::cos(sector / 2)};
    const float d = Segment(q, tip, valley, 0);
    const Float2 edge = valley - tip;
    // Cross product with the tip-to-valley edge: negative on the side that holds the centre.
    const float side = edge.x * (q.y - tip.y) - edge.y * (q.x - tip.x);
    return side < 0 ? -d : d;
}

float Heart(Float2 p) {
    p.x = std::abs(p.x);
    // Beyond this line the nearest edge is the lobe's circle; below it, the notch at {0, 1} or the
    // diagonal x = y, whichever is closer.
    if (p.y + p.x > 1.0f) {
        return (p - Float2{0.25f, 0.75f}).Length() - std::numbers::sqrt2_v<float> / 4;
    }
    const float a = Dot(p - Float2{0, 1}, p - Float2{0, 1});
    const Float2 m = p - Float2{0.5f, 0.5f} * std::max(p.x + p.y, 0.0f);
    return std::sqrt(std::min(a, Dot(m, m))) * (p.x - p.y < 0 ? -1.0f : 1.0f);
}

float Arc(Float2 p, float halfDegrees, float radius, float thickness) {
    // Direction of the arc's end, measured from the upward axis. Points past it are measured to
    // the end point, which rounds the ends; `thickness` is half the stroke's width.
    const Float2 sc{std::sin(halfDegrees * kPi / 180), std::cos(halfDegrees * kPi / 180)};
    p.x = std::abs(p.x);
    const float d =
        (sc.y * p.x > sc.x * p.y) ? (p - sc * radius).Length() : std::abs(p.Length() - radius);
    return d - thickness;
}

float Ellipse(Float2 p, Float2 radii) {
    const float k0 = Float2{p.x / radii.x, p.y / radii.y}.Length();
    const float k1 = Float2{p.x / (radii.x * radii.x), p.y / (radii.y * radii.y)}.Length();
    // Only the centre gives zero here, where the quotient below would be 0 / 0.
    if (k1 <= 0) {
        return -std::min(radii.x, radii.y);
    }
    return k0 * (k0 - 1) / k1;
}

// Where a and b differ by k or more this is the plain minimum; where they are equal it dips k / 4
// below them. k must not be zero.
float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

}  // namespace sdf

SdfPainter::SdfPainter(int width, int height) : SdfPainter(width, height, 0, height) {}

// The band is clipped to the picture: firstRow 90 with 20 rows of a height of 100 keeps 10. rows_
// reads firstRow_, so firstRow_ must stay declared before it. unit_ comes from the whole picture,
// not the band, or bands would disagree on scale.
SdfPainter::SdfPainter(int width, int height, int firstRow, int rows)
    : width_(width),
      height_(height),
      firstRow_(std::clamp(firstRow, 0, height)),
      rows_(std::clamp(rows, 0, height - firstRow_)),
      unit_(std::min(width, height) / 2.0f) {}

void SdfPainter::Allocate() {
    if (alpha_.empty()) {
        colour_.assign(static_cast<std::size_t>(width_) * rows_, Rgb{});
        alpha_.assign(static_cast<std::size_t>(width_) * rows_, 0.0f);
    }
}

// A pixel is covered by how far its centre lies inside the edge, within one pixel.
float SdfPainter::Coverage(float distance) const {
    // With 50 pixels per unit, a distance of 0.005 is a quarter pixel outside and gives 0.25
    // coverage.
    return std::clamp(0.5f - distance * unit_, 0.0f, 1.0f);
}

template <typename Visit>
void SdfPainter::ForEachPixel(Bounds bounds, Visit visit) {
    Allocate();
    // Shape units to pixel rows and columns, one pixel of margin for the soft edge.
    const int x0 =
        std::max(0, static_cast<int>(std::floor(width_ / 2.0f + bounds.min.x * unit_)) - 1);
    const int x1 =
        std::min(width_, static_cast<int>(std::ceil(width_ / 2.0f + bounds.max.x * unit_)) + 1);
    // y points up in shape units but rows count down, so the top row comes from bounds.max.y.
    const int y0 = std::max(
        firstRow_, static_cast<int>(std::floor(height_ / 2.0f - bounds.max.y * unit_)) - 1);
    const int y1 = std::min(firstRow_ + rows_,
                            static_cast<int>(std::ceil(height_ / 2.0f - bounds.min.y * unit_)) + 1);
    for (int y = y0; y < y1; ++y) {
        const float py = (height_ / 2.0f - (y + 0.5f)) / unit_;
        // Buffer indices count from the band's first row, while py uses the row in the whole
        // picture.
        const std::size_t row = static_cast<std::size_t>(y - firstRow_) * width_;
        for (int x = x0; x < x1; ++x) {
            const float px = ((x + 0.5f) - width_ / 2.0f) / unit_;
            visit(row + x, Float2{px, py});
        }
    }
}

void SdfPainter::Paint(Rgb colour, const Distance& distance) {
    Paint(colour, distance, {-Half(), Half()});
}

void SdfPainter::Paint(Rgb colour, const Distance& distance, Bounds bounds) {
    ForEachPixel(bounds, [&](std::size_t i, Float2 p) {
        const float cover = Coverage(distance(p));
        // Also keeps total above zero, so the divisions below are defined on transparent pixels.
        if (cover <= 0) {
            return;
        }
        // Colours are stored unmultiplied, hence the division by total. Half coverage over alpha
        // 0.5 leaves 0.25 from below, a total of 0.75, and the new colour weighs two thirds.
        const float below = alpha_[i] * (1 - cover);
        const float total = cover + below;
        Rgb& c = colour_[i];
        c = {(colour.r * cover + c.r * below) / total, (colour.g * cover + c.g * below) / total,
             (colour.b * cover + c.b * below) / total};
        alpha_[i] = total;
    });
}

void SdfPainter::Erase(const Distance& distance) {
    Erase(distance, {-Half(), Half()});
}

void SdfPainter::Erase(const Distance& distance, Bounds bounds) {
    ForEachPixel(bounds, [&](std::size_t i, Float2 p) { alpha_[i] *= 1 - Coverage(distance(p)); });
}

// Replaces what was painted before instead of blending over it; values outside 0 … 1 are clamped
// only when converted to bytes.
void SdfPainter::Fill(const std::function<std::pair<float, float>(Float2)>& shadeAndAlpha) {
    ForEachPixel({-Half(), Half()}, [&](std::size_t i, Float2 p) {
        const auto [shade, alpha] = shadeAndAlpha(p);
        colour_[i] = Rgb::Grey(shade);
        alpha_[i] = alpha;
    });
}

namespace {

// Rounds a channel of 0 … 1 to a byte, halves away from zero as std::lround does (exactly:
// the sum is formed in double), without a call per channel.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(
        static_cast<int>(static_cast<double>(std::clamp(channel, 0.0f, 1.0f) * 255) + 0.5));
}

}  // namespace

// A blank painter gives an empty image. A band painter gives the full picture size, with zero
// bytes outside its rows.
RgbaImage SdfPainter::Finish() const {
    if (alpha_.empty()) {
        return {};
    }
    RgbaImage image{width_, height_,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4)};
    FinishInto(image);
    return image;
}

void SdfPainter::FinishInto(RgbaImage& image) const {
    if (alpha_.empty()) {
        return;
    }
    // Painters of separate bands write separate rows, so threads can share one image without a
    // lock, provided its bytes are already sized.
    std::uint8_t* out = image.bytes.data() + static_cast<std::size_t>(firstRow_) * width_ * 4;
    for (std::size_t i = 0; i < alpha_.size(); ++i) {
        out[i * 4 + 0] = Byte(colour_[i].r);
        out[i * 4 + 1] = Byte(colour_[i].g);
        out[i * 4 + 2] = Byte(colour_[i].b);
        out[i * 4 + 3] = Byte(alpha_[i]);
    }
}

}  // namespace sevenfold
