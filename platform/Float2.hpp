#pragma once

#include <cmath>

namespace sevenfold {

// A pair of floats: a point or a vector in UI units (screen space: origin bottom-left, y up).
struct Float2 {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(Float2, Float2) = default;
    friend constexpr Float2 operator+(Float2 a, Float2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Float2 operator-(Float2 a, Float2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Float2 operator-(Float2 a) { return {-a.x, -a.y}; }
    friend constexpr Float2 operator*(Float2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Float2 operator*(float s, Float2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Float2 operator/(Float2 a, float s) { return {a.x / s, a.y / s}; }
    Float2& operator+=(Float2 b) { return *this = *this + b; }
    Float2& operator-=(Float2 b) { return *this = *this - b; }

    // Component by component.
    static constexpr Float2 Scale(Float2 a, Float2 b) { return {a.x * b.x, a.y * b.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

}  // namespace sevenfold
