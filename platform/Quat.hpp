#pragma once

#include "platform/Float3.hpp"

namespace sevenfold {

// A rotation quaternion. Angles are in degrees and positive angles turn counter-clockwise as
// seen from the viewer (looking down -z onto the screen). Euler angles apply z first, then x,
// then y, the usual order of UI transforms, so a pure z angle round-trips exactly.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat FromEuler(float xDegrees, float yDegrees, float zDegrees);
    static Quat FromEuler(Float3 degrees) { return FromEuler(degrees.x, degrees.y, degrees.z); }
    static Quat AngleAxis(float degrees, Float3 axis);

    // Angles in degrees, each in [0, 360).
    Float3 EulerAngles() const;

    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quat Normalized() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }

    // Normalised linear interpolation along the shorter arc; fraction is clamped to 0..1 and
    // a fraction of 1 gives b (or its equivalent negation) exactly.
    static Quat Nlerp(Quat a, Quat b, float fraction);

    // Whether both describe the same rotation within a small angular tolerance.
    static bool SameRotation(Quat a, Quat b, float toleranceDegrees = 0.01f);

    Float3 Rotate(Float3 v) const;

    friend Quat operator*(Quat a, Quat b);
    friend constexpr bool operator==(Quat, Quat) = default;
};

}  // namespace sevenfold
