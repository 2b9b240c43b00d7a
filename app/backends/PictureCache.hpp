#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "app/backends/PictureRaster.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace sevenfold {

// The textures of one picture: the body (tinted when drawn) and, for pictures that have one,
// the light layer (added untinted); either may be null.
struct PictureTextures {
    SDL_Texture* body = nullptr;
    SDL_Texture* light = nullptr;
};

// Textures of the code-drawn pictures (PictureRaster), by name and pixel size.
//
// Implemented: a picture is drawn at its on-screen size rounded up to a size step (at most
// 1/8 larger, so a scale animation reuses a handful of textures and shrinking is always mild);
// an empty name is "Square"; an unknown name draws as "Rounded" with one warning naming it;
// textures unused for kKeptFrames frames are freed.
// Missing: texture atlases (each picture size is its own texture).
//
// Main thread only; textures belong to the renderer given at construction and stay valid
// until the next Sweep.
class PictureCache {
public:
    static constexpr int kKeptFrames = 120;

    explicit PictureCache(SDL_Renderer* renderer);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The size a picture of this many pixels is drawn at: the next size step.
    static int StepUp(int pixels);

    // The picture for an area of about this many pixels.
    PictureTextures Get(std::string_view name, int pixelWidth, int pixelHeight);
    // A rounded rectangle for an area of about this many pixels with this corner radius in
    // pixels (the radius is scaled with the size step, so corners keep their look).
    SDL_Texture* GetRounded(int pixelWidth, int pixelHeight, float radius);
    void Sweep();
    std::size_t Count() const { return entries_.size(); }

private:
    // Name (empty for a rounded rectangle), width, height, radius in quarter pixels.
    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        PictureTextures textures;
        std::uint64_t lastUsed = 0;
    };

    SDL_Texture* Upload(const RgbaImage& image);
    Entry* Lookup(const Key& key);

    SDL_Renderer* renderer_;
    std::map<Key, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> warned_;
    std::uint64_t frame_ = 0;
};

}  // namespace sevenfold
