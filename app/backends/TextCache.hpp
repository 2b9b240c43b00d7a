#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/backends/FontLibrary.hpp"
#include "platform/ColorRgba.hpp"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sevenfold {

// A text drawn once into a texture in its colour (the renderer only applies alpha).
struct TextTexture {
    SDL_Texture* texture = nullptr;
    // Different for every texture the cache ever made (a texture's address may be reused).
    std::uint64_t id = 0;
    int width = 0;
    int height = 0;
};

// Text textures by content, face, pixel size, wrap width and colour, so an unchanged label
// costs one lookup per frame and a changed one is drawn once.
//
// Implemented: UTF-8 text, anti-aliased; explicit line breaks; wrapping at a width in pixels;
// characters the face lacks drawn in the fallback font FontLibrary names for them (the lines
// are then put together run by run on a common baseline); textures nobody asked for during
// kKeptFrames frames are freed.
// Missing: right-to-left scripts, rich text.
//
// Main thread only; textures belong to the renderer given at construction and stay valid
// until the next Sweep.
class TextCache {
public:
    static constexpr int kKeptFrames = 120;

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // How the lines of a text of several lines line up with each other.
    enum class LineAlign { Left, Center, Right };

    // The drawn text in this colour (its alpha is left to the drawing), or nullptr for an
    // empty text, missing fonts or a failed drawing. wrapWidth 0 breaks lines only at line
    // breaks.
    const TextTexture* Get(std::string_view text, FontFace face, int pixelSize, int wrapWidth,
                           LineAlign align, ColorRgba color);
    // One text to draw, as Get takes it.
    struct Request {
        std::string text;
        FontFace face = FontFace::Regular;
        int pixelSize = 0;
        int wrapWidth = 0;
        LineAlign align = LineAlign::Center;
        ColorRgba color;
    };
    // Draws the texts of these requests that are not at hand side by side on the painting
    // threads (each font on one thread at a time), so that the Gets that follow in this frame
    // find them made (a frame that needs many new texts at once: the first). Texts that need
    // more than one font, and any whose drawing fails, are left to Get.
    void Prepare(const std::vector<Request>& requests);
    // Threads that draw side by side in Prepare.
    static constexpr int kDrawingThreads = 3;
    // Ends a frame: frees what went unused for kKeptFrames frames.
    void Sweep();
    std::size_t Count() const { return entries_.size(); }
    // How many textures have been drawn since construction (a test's view of the cache).
    std::uint64_t DrawCount() const { return drawCount_; }

private:
    using Key = std::tuple<std::string, FontFace, int, int, LineAlign, std::uint32_t>;
    struct Entry {
        TextTexture text;
        std::uint64_t lastUsed = 0;
    };

    static Key KeyOf(std::string_view text, FontFace face, int pixelSize, int wrapWidth,
                     LineAlign align, ColorRgba color);
    // Makes the entry's texture from the drawn text and frees the surface; the entry's text,
    // or nullptr when no texture could be made.
    const TextTexture* Store(Entry& entry, SDL_Surface* surface);
    // Draws a text that needs more than one font, line by line (wrapWidth is not used: such
    // texts come with their line breaks from TextLayout).
    SDL_Surface* DrawComposed(const std::string& text, FontFace face, int pixelSize,
                              LineAlign align, const SDL_Color& ink);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<Key, Entry, std::less<>> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t drawCount_ = 0;
};

}  // namespace sevenfold
