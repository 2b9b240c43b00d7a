#pragma once

#include <array>

#include "app/backends/FontLibrary.hpp"
#include "app/backends/Letterbox.hpp"
#include "app/backends/PictureCache.hpp"
#include "app/backends/TextCache.hpp"
#include "platform/ColorRgba.hpp"
#include "platform/DrawList.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace sevenfold {

class Image;
class Text;

// Draws the engine's draw list into the window with SDL2's renderer.
//
// Implemented:
// - the whole window cleared to the clear colour (the bars of the letterbox too, so they
//   blend with the screen's background), then every item in the list's order, clipped to the
//   canvas;
// - every item as a quad through its four screen corners (SDL_RenderGeometry), so scale and
//   rotation (the turning piece) are drawn exactly, tinted by the item's colour and alpha;
// - images: a plain colour, a named code-drawn picture (PictureRaster) drawn at its on-screen
//   pixel size, or a rounded rectangle of the image's corner radius. Code-drawn pictures are
//   drawn for the exact area, so the Simple and Sliced styles look alike: bodies fill the
//   area with their corners kept and square pictures keep their proportions;
// - texts: one line in the label's font size and alignment, vertically centred; a text too
//   wide for its rectangle wraps at spaces, and what still does not fit is drawn smaller, so
//   labels never spill out of their rectangle.
// Missing: masks, gradients, nine-slice of pictures from files.
//
// Main thread only. The fonts must outlive the renderer.
class DrawListRenderer {
public:
    DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts);

    void Draw(const DrawList& list, const Letterbox& box, ColorRgba clearColor);

    const TextCache& Texts() const { return texts_; }
    const PictureCache& Pictures() const { return pictures_; }

private:
    void DrawImage(const DrawItem& item, const Image& image, const Letterbox& box);
    void DrawText(const DrawItem& item, const Text& text, const Letterbox& box);
    // A textured (or, with no texture, plain) quad through four pixel corners: bottom-left,
    // top-left, top-right, bottom-right.
    void DrawQuad(SDL_Texture* texture, const std::array<Float2, 4>& corners, ColorRgba color);

    SDL_Renderer* renderer_;
    PictureCache pictures_;
    TextCache texts_;
};

}  // namespace sevenfold
