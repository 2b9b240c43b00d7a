#pragma once

#include <cstdint>
#include <vector>

namespace sevenfold {

// Pixels in RGBA byte order (red first), rows from the top, straight (not premultiplied)
// alpha. Empty (0 × 0) means "no picture".
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    bool IsEmpty() const { return bytes.empty(); }
    std::uint8_t Alpha(int x, int y) const { return bytes[(y * width + x) * 4 + 3]; }
    std::uint8_t Shade(int x, int y) const { return bytes[(y * width + x) * 4]; }
};

}  // namespace sevenfold
