#pragma once

#include <algorithm>
#include <array>

#include "platform/Affine.hpp"
#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

// The screen-space arithmetic that drawing and hit testing share, kept in one place so that
// both reach the same answer to the last bit (the draw list's hit test and the tree's must
// agree at every point).
namespace screen_boxes {

// Screen corners of a rectangle in an element's own space: 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right.
inline std::array<Float3, 4> CornersOf(const Affine& world, const RectArea& area) {
    const Float2 lo = area.min;
    const Float2 hi = area.Max();
    return {world.TransformPoint({lo.x, lo.y, 0}), world.TransformPoint({lo.x, hi.y, 0}),
            world.TransformPoint({hi.x, hi.y, 0}), world.TransformPoint({hi.x, lo.y, 0})};
}

// The screen-aligned box around four screen points.
inline RectArea BoundsOf(const std::array<Float3, 4>& corners) {
    Float2 lo = corners[0].XY();
    Float2 hi = lo;
    for (const Float3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

// The overlap of two boxes; an empty overlap has a zero size.
inline RectArea Overlap(const RectArea& a, const RectArea& b) {
    const Float2 lo{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
    const Float2 hi{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

// Whether two boxes share more than an edge.
inline bool Overlaps(const RectArea& a, const RectArea& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// Whether the screen point lies in the box, edges included.
inline bool Contains(const RectArea& box, Float2 point) {
    return point.x >= box.min.x && point.x <= box.Max().x && point.y >= box.min.y &&
           point.y <= box.Max().y;
}

// Whether the screen point falls on the rectangle (own space, placed on screen by world,
// edges included) through scale and rotation.
inline bool Hits(const Affine& world, const RectArea& area, Float2 screenPoint) {
    const auto local = world.UnprojectOntoPlane(screenPoint);
    return local && Contains(area, *local);
}

}  // namespace screen_boxes
}  // namespace sevenfold
