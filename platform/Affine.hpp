#pragma once

#include <cmath>
#include <optional>

#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/Quat.hpp"

namespace sevenfold {

// A 3-D affine map (3 × 3 linear part plus translation), the transform of a UI element from
// its own space to its parent's or to the world.
class Affine {
public:
    static Affine Identity() { return {}; }
    static Affine Translation(Float3 offset);
    // translate(position) · rotate(rotation) · scale(scale)
    static Affine Compose(Float3 position, Quat rotation, Float3 scale);

    Float3 TransformPoint(Float3 p) const;
    Float3 Translation() const { return {m_[0][3], m_[1][3], m_[2][3]}; }
    // Nothing when the map is singular (a zero scale).
    std::optional<Affine> Inverse() const;

    // The local point (z = 0) that projects onto screen point p along the view axis, or
    // nothing when the element's plane is seen edge-on.
    // Inline: every hit test asks it of each graphic it tries.
    std::optional<Float2> UnprojectOntoPlane(Float2 p) const;

    friend Affine operator*(const Affine& a, const Affine& b);

private:
    float m_[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Set when the linear part holds nothing off its diagonal (no rotation), as for most of a
    // screen's elements: products of two such maps skip the terms that are zero.
    bool diagonal_ = true;
};

inline std::optional<Float2> Affine::UnprojectOntoPlane(Float2 p) const {
    // Screen x, y of local (u, v, 0) are linear in u and v; solve the 2 × 2 system.
    float a = m_[0][0], b = m_[0][1], c = m_[1][0], d = m_[1][1];
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) {
        return std::nullopt;
    }
    float px = p.x - m_[0][3];
    float py = p.y - m_[1][3];
    return Float2{(d * px - b * py) / det, (a * py - c * px) / det};
}

}  // namespace sevenfold
