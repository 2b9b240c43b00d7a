/*
 * Value arithmetic for triples of floats, built on the two-component type. The two-number
 * constructor is implicit, so {x, y} works as a triple with z = 0, while a Float2 must be
 * converted explicitly so that no z is assumed unnoticed.
 */
#pragma once

#include <cmath>

#include "platform/Float2.hpp"

namespace sevenfold {

// A triple of floats: a position, a scale or a vector; z points out of the screen.
struct Float3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Float3() = default;
    constexpr Float3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Float3(Float2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Float2 XY() const { return {x, y}; }

    // Exact comparison of each component, with no tolerance: values that differ only by rounding
    // are unequal.
    friend constexpr bool operator==(Float3, Float3) = default;
    friend constexpr Float3 operator+(Float3 a, Float3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Float3 operator-(Float3 a, Float3 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Float3 operator*(Float3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Float3 operator*(float s, Float3 a) { return a * s; }
    friend constexpr Float3 operator/(Float3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }

    static constexpr Float3 Scale(Float3 a, Float3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Float3 a, Float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b flips the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1).
    static constexpr Float3 Cross(Float3 a, Float3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Length() const { return std::sqrt(Dot(*this, *this)); }
};

}  // namespace sevenfold
