#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/backends/RgbaImage.hpp"

namespace sevenfold {

// A code-drawn picture: its body, to be multiplied by the image's colour, and an optional
// light layer (empty when the picture has none) to be added on top untinted.
struct DrawnPicture {
    RgbaImage body;
    RgbaImage light;
};

// The game's pictures, drawn in code at exactly the pixel size they are shown at, so they are
// sharp at any window size and on high-DPI screens and the repository holds no image files.
//
// Bodies are grey on transparent (a few carry colours of their own): the renderer multiplies
// them by the image's colour, so full white shows the theme colour exactly and darker greys
// give the same hue in shadow.
// Edges are anti-aliased from exact distances to each shape.
//
// Implemented pictures, by name (what content and templates put in an image's picture):
// - bodies: "Square" (a plain rectangle; also the picture of an image that names none),
//   "Rounded" (rounded corners), "Brick" (a rounded tile with a darker lip along its bottom
//   edge and a faint sheen on top), "Cell" (a rounded hollow, shaded along its top edge),
//   "Panel" (gently rounded, for boards and panels), "Pill" (fully rounded ends), "Circle",
//   "Ring";
// - the maximum number and effects: "XBrick" (a seven-pointed star with a ring at its
//   heart), "Gem" (a cut gem with shaded facets), "Star", "Coin" (a gold rimmed coin with an
//   embossed star, in colours of its own), "Explosion" (a burst of fire, in colours of its
//   own), "Spark" (a soft round glow), "Shard" (a splinter);
// - number pictures, "<set>/1" … "<set>/7": "Pictures/Shapes" (circle, triangle, square,
//   diamond, star, heart, cross: told apart by outline alone), "Pictures/Pips" (die faces of
//   one to seven pips), "Pictures/Fruit", "Pictures/Candy", "Pictures/Gems"; and "Dice/1" …
//   "Dice/7", whole die-face tiles for theme previews;
// - screen backgrounds (opaque): "Background", "Backgrounds/Plain", "Backgrounds/Daylight",
//   "Backgrounds/Night", "Backgrounds/Ocean", "Backgrounds/Orchard", "Backgrounds/Candy",
//   "Backgrounds/Cave", "Backgrounds/Slate";
// - icons: "Icons/" followed by "SoundOn", "SoundOff", "Pause", "Play", "Restart", "Close",
//   "Plus", "Check", "Lock", "Hammer", "Trophy", "Palette" or "Video"; "Rotate" (the sign
//   that the piece turns when tapped); and the boosters' "BoosterClearBrick" and
//   "BoosterClearBrickAd".
// Pictures meant to be square (all but bodies and backgrounds) are drawn into the centred
// square of a non-square area, so they keep their proportions.
//
// Pure computation, safe from any thread; a large picture is painted in bands of rows on a
// few threads of its own (kept for the run) while the caller waits.
class PictureRaster {
public:
    // The picture at this size (each side kept within 1 … 4096 pixels), or nothing for an
    // unknown name. It is painted into `memory` when that is a Canvas of its size (its light
    // layer dropped when the picture has none).
    static std::optional<DrawnPicture> Draw(std::string_view name, int width, int height,
                                            DrawnPicture memory = {});
    // A white rectangle with corners rounded to this radius in pixels (at most half the
    // shorter side); painted into `memory` when that is a Canvas body of its size.
    static RgbaImage DrawRounded(int width, int height, float radius, RgbaImage memory = {});
    // Memory for a picture of this size, for Draw to paint into: allocated by one thread
    // (whose allocator then owns it) and first written by the one that paints.
    static DrawnPicture Canvas(int width, int height);
    static bool IsKnown(std::string_view name);
    // Runs `work` on the calling thread and on the threads that paint large pictures, all at
    // once, and returns when every one has returned: for painting several pictures side by
    // side (each thread taking the next one). Pictures painted inside it are painted whole on
    // the thread that asked.
    static void RunOnPainters(const std::function<void()>& work);
    static const std::vector<std::string_view>& Names();
};

}  // namespace sevenfold
