#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sevenfold {

// Pixels in RGBA byte order (red first), rows from the top, straight (not premultiplied)
// alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::uint8_t Alpha(int x, int y) const { return bytes[(y * width + x) * 4 + 3]; }
    std::uint8_t Shade(int x, int y) const { return bytes[(y * width + x) * 4]; }
};

// The game's pictures, drawn in code at exactly the pixel size they are shown at, so they are
// sharp at any window size and on high-DPI screens and the repository holds no image files.
//
// Every picture is grey on transparent: the renderer multiplies it by the image's colour, so
// full white shows the theme colour exactly and darker greys give the same hue in shadow.
// Edges are anti-aliased from exact distances to each shape.
//
// Implemented pictures, by name (what content and templates put in an image's picture):
// - bodies: "Square" (a plain rectangle; also the picture of an image that names none),
//   "Rounded" (rounded corners), "Brick" (a rounded tile with a darker lip along its bottom
//   edge), "Cell" (a rounded hollow, shaded along its top edge), "Panel" (gently rounded, for
//   boards and panels), "Pill" (fully rounded ends), "Circle", "Ring", "Background" (opaque,
//   a soft light from the top);
// - number pictures: "Shape1" … "Shape7" (circle, triangle, square, diamond, star, heart,
//   cross: told apart by outline alone, for players who cannot tell the colours apart) and
//   "Dice1" … "Dice7" (die faces of one to seven pips);
// - the maximum number: "Gem" (a cut gem with shaded facets), "Star";
// - effects: "Coin" (a rimmed coin with an embossed star), "Spark" (a soft round glow),
//   "Shard" (a splinter);
// - icons: "SoundOn", "SoundOff", "Pause", "Play", "Restart", "Close", "Lock", "Hammer",
//   "Trophy", "Plus", "Check", "Palette", "Video".
// Pictures meant to be square (everything but the bodies) are drawn into the centred square
// of a non-square area, so they keep their proportions.
//
// Pure computation.
class PictureRaster {
public:
    // The picture at this size (each side at least 1 pixel, at most 4096), or nothing for an
    // unknown name.
    static std::optional<RgbaImage> Draw(std::string_view name, int width, int height);
    // A white rectangle with corners rounded to this radius in pixels (at most half the
    // shorter side).
    static RgbaImage DrawRounded(int width, int height, float radius);
    static bool IsKnown(std::string_view name);
    static const std::vector<std::string_view>& Names();
};

}  // namespace sevenfold
