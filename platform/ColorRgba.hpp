#pragma once

namespace sevenfold {

// A colour: red, green, blue and alpha, each from 0 to 1 (alpha 1 is opaque).
struct ColorRgba {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend constexpr bool operator==(ColorRgba, ColorRgba) = default;

    static constexpr ColorRgba White() { return {1, 1, 1, 1}; }
    static constexpr ColorRgba Black() { return {0, 0, 0, 1}; }
    static constexpr ColorRgba Clear() { return {0, 0, 0, 0}; }
};

}  // namespace sevenfold
