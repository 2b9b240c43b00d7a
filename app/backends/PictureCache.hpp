#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/backends/PictureRaster.hpp"
#include "platform/ColorRgba.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace sevenfold {

// What to draw: a named picture, or (an empty name) a rectangle with corners rounded to
// `radius` pixels; its size in pixels (each kept within 1 … kLargestSide) and its tint (the
// tint's alpha is left to the drawing).
struct PictureRequest {
    std::string name;
    int width = 1;
    int height = 1;
    float radius = 0;
    ColorRgba tint;

    // The same picture in the same colours, whatever its size.
    bool SameLook(const PictureRequest& other) const;
};

// One drawable picture: already in its tint's colours (draw it with only the tint's alpha).
struct PictureTexture {
    SDL_Texture* texture = nullptr;
    // Different for every texture the cache ever made (a texture's address may be reused).
    std::uint64_t id = 0;
    // Every pixel is opaque: at full alpha it can be copied without blending.
    bool opaque = false;
};

// Textures of the code-drawn pictures (PictureRaster), by name, exact pixel size and colour,
// so they are copied pixel for pixel with no per-pixel colour work while drawing.
//
// Implemented: pictures are drawn once per name and size (one of kKeptRasterPixels or more
// again for each new tint: only its textures are kept), then coloured once per tint (body ×
// tint, plus the light layer) into textures of the window's pixel format; an empty name is
// "Square"; an unknown name draws as "Rounded" with one warning naming it; what goes unused
// for kKeptFrames frames is freed, so sizes and colours passed through in an animation do not
// pile up.
// Missing: texture atlases (each picture is its own texture).
//
// Main thread only; textures belong to the renderer given at construction and stay valid
// until the next Sweep.
class PictureCache {
public:
    static constexpr int kKeptFrames = 120;
    static constexpr int kLargestSide = 4096;
    // Pictures of at least this many pixels are freed once coloured (see Colour).
    static constexpr std::size_t kKeptRasterPixels = 65536;

    explicit PictureCache(SDL_Renderer* renderer);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture, drawn now when it is not at hand.
    PictureTexture Get(const PictureRequest& request);
    // The picture when it is at hand (made earlier and not yet freed), else nothing.
    std::optional<PictureTexture> Find(const PictureRequest& request);
    // Paints and colours the pictures of these requests that are not at hand, side by side on
    // the painting threads, so that the Gets that follow in this frame find them made (a
    // frame that needs many new pictures at once: the first, or one after a resize).
    void Prepare(const std::vector<PictureRequest>& requests);
    // What the last Prepare was asked for.
    const std::vector<PictureRequest>& LastPrepared() const { return lastPrepared_; }

    // A picture painted away from the renderer (PaintAhead), not yet coloured.
    struct Painted {
        PictureRequest request;
        DrawnPicture picture;
    };
    // One entry a shape of these requests, holding the memory its picture will be painted in
    // when it is large. Made on the thread that will free the pictures (the main thread): the
    // program's allocator (mimalloc) reuses freed memory only on the thread that allocated
    // it, and the painting thread ends.
    static std::vector<Painted> Canvases(const std::vector<PictureRequest>& requests);
    // Paints the canvases' pictures side by side on the painting threads, the way Prepare
    // would. Any thread; blocks until done.
    static void PaintAhead(std::vector<Painted>& canvases);
    // Pictures painted ahead, for the next Prepare or Get to colour instead of painting them;
    // those still unused at the next Sweep are dropped, so that a guess that missed holds no
    // memory.
    void TakePainted(std::vector<Painted> painted);
    void Sweep();
    std::size_t TextureCount() const { return textures_.size(); }

private:
    // Name ("" for a rounded rectangle), width, height, radius in quarter pixels.
    using Shape = std::tuple<std::string, int, int, std::uint32_t>;
    // The shape and its tint's colour bytes.
    using Coloured = std::tuple<Shape, std::uint32_t>;
    struct Raster {
        DrawnPicture picture;
        std::uint64_t lastUsed = 0;
    };
    struct Texture {
        PictureTexture picture;
        std::uint64_t lastUsed = 0;
    };

    // The shape drawn for the request; ShapeOf also warns, once, of an unknown name.
    static Shape ShapeFor(const PictureRequest& request);
    Shape ShapeOf(const PictureRequest& request);
    PictureTexture Colour(const Shape& shape, ColorRgba tint);
    const DrawnPicture& Draw(const Shape& shape);
    // Moves the shape's picture painted ahead, if any, into the raster.
    bool TakeAhead(const Shape& shape, Raster& raster);
    // A texture to colour a picture of this size into (streaming when pixels are locked in
    // place), or nullptr.
    SDL_Texture* NewTexture(int width, int height) const;
    // Painted into `memory` when that is a canvas of the shape's size.
    static DrawnPicture Paint(const Shape& shape, DrawnPicture memory = {});
    // The shapes painted side by side on the painting threads, in their order, large ones into
    // the memory given for them.
    static std::vector<DrawnPicture> PaintSideBySide(const std::vector<Shape>& shapes,
                                                     std::vector<DrawnPicture> memory);
    static bool IsLarge(int width, int height) {
        return static_cast<std::size_t>(width) * height >= kKeptRasterPixels;
    }
    // Makes the textures of these pictures, already painted, colouring them side by side on
    // the painting threads.
    void ColourSideBySide(const std::vector<Coloured>& colours);
    // Those of colours[which] in one go.
    void ColourTogether(const std::vector<Coloured>& colours,
                        const std::vector<std::size_t>& which);

    SDL_Renderer* renderer_;
    // Textures are coloured in place (SDL_LockTexture) rather than uploaded from a copy.
    bool lockPixels_ = false;
    std::map<Shape, Raster, std::less<>> rasters_;
    std::map<Coloured, Texture, std::less<>> textures_;
    std::set<std::string, std::less<>> warned_;
    std::vector<PictureRequest> lastPrepared_;
    std::map<Shape, DrawnPicture, std::less<>> paintedAhead_;
    std::uint64_t frame_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace sevenfold
