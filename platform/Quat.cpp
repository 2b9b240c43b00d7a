/*
 * Implements the rotation maths: building quaternions from angles, combining and blending them,
 * and reading angles back. FromEuler and EulerAngles must agree on the same y-x-z order, and a
 * change to one needs the matching change in the other. Zero-length input falls back to the
 * identity, which avoids a division by zero.
 */
#include "platform/Quat.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sevenfold {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Brings an angle into [0, 360). fmod keeps the sign of its input, so -450 becomes -90 and then
// 270.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    // fmod of a value just below 0 can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// The order matters: a * b turns by b first and then by a.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::AngleAxis(float degrees, Float3 axis) {
    float length = axis.Length();
    if (length == 0) {
        return Identity();
    }
    float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length here normalises the axis, so callers may pass one of any non-zero
    // length.
    float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::FromEuler(float xDegrees, float yDegrees, float zDegrees) {
    Quat qx = AngleAxis(xDegrees, {1, 0, 0});
    Quat qy = AngleAxis(yDegrees, {0, 1, 0});
    Quat qz = AngleAxis(zDegrees, {0, 0, 1});
    return qy * qx * qz;
}

Float3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Rotation matrix entries needed for the y-x-z decomposition.
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the value just past 1, where asin would return NaN.
    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0;
    float ez = 0;
    // The limit is reached about 0.8 degrees short of a right angle.
    if (std::abs(sinX) < 0.9999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight along x: only the sum of y and z is defined; put it all in y.
        float m01 = 2 * (q.x * q.y - q.w * q.z);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        // The sign makes this y - z at x = 90 and y + z at x = -90: angles of (90, 50, 20) read
        // back as about (90, 30, 0).
        ey = std::atan2(m01 * (sinX > 0 ? 1.0f : -1.0f), m00);
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quat Quat::Normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    if (length == 0) {
        return Identity();
    }
    return {x / length, y / length, z / length, w / length};
}

Quat Quat::Nlerp(Quat a, Quat b, float fraction) {
    float t = std::clamp(fraction, 0.0f, 1.0f);
    // A quaternion and its negation are the same rotation; flipping b when the dot product is
    // negative takes the shorter way round.
    if (Dot(a, b) < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // Skips the blend, whose rounding could miss b slightly.
    if (t == 1.0f) {
        return b.Normalized();
    }
    Quat mixed{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
    return mixed.Normalized();
}

bool Quat::SameRotation(Quat a, Quat b, float toleranceDegrees) {
    // The absolute value treats q and -q as equal, and the cap keeps acos in its domain. The dot
    // product is the cosine of half the angle between them, hence the doubling below.
    float d = std::min(1.0f, std::abs(Dot(a.Normalized(), b.Normalized())));
    float angle = 2 * std::acos(d) * kRadToDeg;
    return angle <= toleranceDegrees;
}

// Gives the same result as q * v * inverse(q) for a unit quaternion, using two cross products; it
// does not normalise first. A quarter turn about z takes (1, 0, 0) to (0, 1, 0).
Float3 Quat::Rotate(Float3 v) const {
    Float3 u{x, y, z};
    Float3 t = 2.0f * Float3::Cross(u, v);
    return v + w * t + Float3::Cross(u, t);
}

}  // namespace sevenfold
