#pragma once

#include <SDL_rect.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/backends/FontLibrary.hpp"
#include "app/backends/Letterbox.hpp"
#include "app/backends/PictureCache.hpp"
#include "app/backends/TextCache.hpp"
#include "app/backends/TtfTextMeasurer.hpp"
#include "platform/ColorRgba.hpp"
#include "platform/DrawList.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace sevenfold {

class Graphic;
class Image;
class Text;

// Draws the engine's draw list into the window with SDL2's renderer.
//
// Implemented:
// - the whole window cleared to the clear colour (the bars of the letterbox too, so they
//   blend with the screen's background), then every item in the list's order, clipped to the
//   canvas;
// - every item through its four screen corners, in its colour and alpha: an upright item is
//   copied pixel for pixel onto whole pixels (fast, and sharp), a turned or sheared one is
//   drawn as a textured quad (SDL_RenderGeometry), so the turning piece turns smoothly;
// - images: a plain colour, a named code-drawn picture (PictureRaster) drawn at its on-screen
//   pixel size (while it changes size in an animation, its last picture is stretched, and the
//   exact one drawn when the size holds), or a rounded rectangle of the image's corner
//   radius. Code-drawn pictures are
//   drawn for the exact area, so the Simple and Sliced styles look alike: bodies fill the
//   area with their corners kept and square pictures keep their proportions;
// - texts: laid out by platform/'s TextLayout with the renderer's own measurer (Measurer(),
//   which the window also gives layout code), in canvas units of the label's rectangle, so
//   the lines break exactly where layout code measured them: wrapped at spaces, drawn smaller
//   when still too big, each line in the label's alignment, the block vertically centred;
//   characters DejaVu lacks in a fallback font;
// - the caret of a focused text input: a bar in the text's colour after the last character;
// - clipping: an item inside a RectMask is drawn only within its clip rectangle
//   (SDL_RenderSetClipRect), and an item clipped away entirely is not drawn at all;
// - only what changed: each frame's items are compared with the last frame's (place, colour,
//   content, drawing order), and nothing is drawn when nothing changed. With a renderer that
//   keeps the window's pixels between frames (SDL's software renderer) only the areas that
//   changed are drawn again: a few separate rectangles (a dragged piece where it is and where
//   it was, a score far away) rather than one box around all of them;
// - warming ahead of need: the board's numbers are drawn at many font sizes while a piece
//   grows or pops, and the first text at a font size costs most of a frame's budget (the
//   size's font opened and hinted). Once a frame shows at least kWarmLabels short labels at
//   one size (a board of pieces), one of them is drawn at the sizes above it, up to 13/8 of
//   it (a held or popping piece), in frames' spare time (WarmUp), so the animations find
//   those sizes at hand; so is a short label that starts to grow (a piece picked up), from
//   the size it rested at. Only the sizes such animations pass through (in the game about
//   2 MB of fonts and textures more at the peak). The pixels are the same either way.
// Missing: masks of other shapes than rectangles, gradients, nine-slice of pictures from files.
//
// Main thread only. The fonts must outlive the renderer.
class DrawListRenderer {
public:
    DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    // Texts laid out with this measurer (over the same fonts), one that layout code was given
    // before the window existed; it must outlive the renderer.
    DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts, TtfTextMeasurer& measurer);

    // Draws what changed since the last call (everything when `everything` is set, or when
    // the letterbox or clear colour changed). Returns whether anything was drawn, i.e.
    // whether the frame needs presenting.
    bool Draw(const DrawList& list, const Letterbox& box, ColorRgba clearColor, bool everything);

    // Draws texts ahead of need (see above) until `until` (steady clock) or until none are
    // left; returns whether some are left. Call between frames, after presenting.
    bool WarmUp(std::chrono::steady_clock::time_point until);
    bool HasWarmUp() const { return !warmUp_.empty(); }
    // Short labels at one size that make a board worth warming for.
    static constexpr int kWarmLabels = 3;

    // The pixel rectangle around what the last Draw drew (the whole window when it drew
    // everything; empty when it drew nothing).
    const SDL_Rect& LastDrawn() const { return lastDrawn_; }
    // The separate pixel rectangles the last Draw drew, within the window and apart from each
    // other: what a window that keeps its pixels needs to show again.
    const std::vector<SDL_Rect>& LastDrawnAreas() const { return damage_; }
    const TextCache& Texts() const { return texts_; }
    PictureCache& Pictures() { return pictures_; }
    // How texts are measured for drawing; layout code should use the same (Services).
    TtfTextMeasurer& Measurer() { return measurer_; }

private:
    DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts, TtfTextMeasurer* measurer);

    // One item, ready to copy.
    struct Quad {
        // What the quad shows from frame to frame: its graphic (a text's caret: one byte past).
        const void* key = nullptr;
        SDL_Texture* texture = nullptr;  // none: a plain colour
        std::uint64_t content = 0;       // the texture's id, tagged by cache
        bool opaque = false;
        // Bottom-left, top-left, top-right, bottom-right, in pixels.
        std::array<Float2, 4> corners;
        // Upright items: the whole-pixel rectangle the texture is copied onto.
        std::optional<SDL_Rect> upright;
        SDL_Color color{255, 255, 255, 255};
        // Inside a RectMask: the pixels it may touch.
        std::optional<SDL_Rect> clip;
        SDL_Rect bounds{};
        std::uint64_t fingerprint = 0;
    };
    // The picture an item asked for in the last frame, and the one drawn for it.
    struct Recent {
        PictureRequest asked;
        PictureRequest drawn;
    };
    struct Seen {
        std::uint64_t fingerprint = 0;
        const void* predecessor = nullptr;
        SDL_Rect bounds{};
    };

    // The image's corners in pixels (and its upright rectangle) into quad, and the picture it
    // asks for (none: a plain colour); false when it covers no pixel.
    bool PlaceImage(const DrawItem& item, const Image& image, const Letterbox& box, Quad& quad,
                    std::optional<PictureRequest>& wanted);
    std::optional<Quad> LayOutImage(const DrawItem& item, const Image& image, const Letterbox& box);
    // Paints, side by side, the pictures the list's images need that are not at hand.
    void PreparePictures(const DrawList& list, const Letterbox& box);
    // Draws, side by side, the texts the list's labels need that are not at hand.
    void PrepareTexts(const DrawList& list, const Letterbox& box);
    // The text's quad and its caret's, added to quads.
    void LayOutText(const DrawItem& item, const Text& text, const Letterbox& box,
                    std::vector<Quad>& quads);
    PictureTexture Picture(const Graphic& graphic, const PictureRequest& wanted);
    // A text to draw ahead of need.
    struct Warm {
        std::string text;
        FontFace face = FontFace::Regular;
        int size = 0;
        TextCache::LineAlign align = TextCache::LineAlign::Center;
        ColorRgba color;
    };
    // Counts a short label of this frame, until warming is planned.
    // Also notes the label's size: one that starts to grow gets the sizes above warmed.
    void CountShortLabel(const Graphic& graphic, std::string_view text, FontFace face, int size,
                         TextCache::LineAlign align, ColorRgba color);
    // Plans the label at the sizes above its own, up to 13/8 of it (once per face and size).
    void PlanSizesAbove(const Warm& label);
    // At the end of a frame: plans warming around the size most short labels share.
    void PlanWarmUp();

    // The areas that must be drawn again into damage_: none when nothing changed.
    void Damage(const std::vector<Quad>& quads);
    // Adds a rectangle to damage_, merged with those it overlaps or lies close to.
    void AddDamage(SDL_Rect rect);
    void Copy(const Quad& quad, const SDL_Rect& frameClip);

    SDL_Renderer* renderer_;
    PictureCache pictures_;
    TextCache texts_;
    // Made here when none was given.
    std::unique_ptr<TtfTextMeasurer> ownMeasurer_;
    TtfTextMeasurer& measurer_;
    // Whether the target keeps its pixels from one frame to the next.
    bool keepsPixels_ = false;
    std::unordered_map<const void*, Seen> seen_;
    std::unordered_map<const void*, Seen> seenNow_;
    std::vector<Quad> quads_;
    std::vector<SDL_Rect> damage_;
    std::deque<Warm> warmUp_;
    bool warmPlanned_ = false;
    // This frame's short labels by face and size: how many, and one of them.
    std::map<std::pair<FontFace, int>, std::pair<int, Warm>> shortLabels_;
    // The font size each short label was last drawn at, and in which frame.
    struct LabelSize {
        int size = 0;
        std::uint64_t frame = 0;
    };
    static constexpr std::uint64_t kForgetFrames = 120;
    std::unordered_map<const Graphic*, LabelSize> labelSizes_;
    std::uint64_t frame_ = 0;
    // Sizes planned from, and sizes planned, by face.
    std::set<std::pair<FontFace, int>> restingSizes_;
    std::set<std::pair<FontFace, int>> plannedSizes_;
    std::unordered_map<const Graphic*, Recent> recent_;
    std::unordered_map<const Graphic*, Recent> recentNow_;
    std::optional<Letterbox> lastBox_;
    ColorRgba lastClear_;
    SDL_Rect lastDrawn_{};
};

}  // namespace sevenfold
