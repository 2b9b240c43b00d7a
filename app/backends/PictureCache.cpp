#include "app/backends/PictureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.hpp"

namespace sevenfold {
namespace {

std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

std::uint32_t TintBytes(ColorRgba tint) {
    return static_cast<std::uint32_t>(Byte(tint.r)) << 16 | Byte(tint.g) << 8 | Byte(tint.b);
}

// body × tint + light in the body's shape, as bytes in blue, green, red, alpha order: the
// layout of 32-bit window surfaces, so copies need no conversion.
std::vector<std::uint8_t> TintedPixels(const DrawnPicture& picture, ColorRgba tint) {
    const std::vector<std::uint8_t>& body = picture.body.bytes;
    const std::vector<std::uint8_t>* light =
        picture.light.IsEmpty() ? nullptr : &picture.light.bytes;
    std::vector<std::uint8_t> out(body.size());
    const int tints[3] = {Byte(tint.r), Byte(tint.g), Byte(tint.b)};
    for (std::size_t i = 0; i < body.size(); i += 4) {
        const int added = light ? (*light)[i] * (*light)[i + 3] / 255 : 0;
        for (int c = 0; c < 3; ++c) {
            const int value = body[i + c] * tints[c] / 255 + added;
            out[i + 2 - c] = static_cast<std::uint8_t>(std::min(value, 255));
        }
        out[i + 3] = body[i + 3];
    }
    return out;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

PictureCache::~PictureCache() {
    for (auto& [key, entry] : textures_) {
        if (entry.picture.texture != nullptr) {
            SDL_DestroyTexture(entry.picture.texture);
        }
    }
}

PictureTexture PictureCache::Get(std::string_view name, int width, int height, ColorRgba tint) {
    std::string picture(name.empty() ? "Square" : name);
    if (!PictureRaster::IsKnown(picture)) {
        if (warned_.insert(picture).second) {
            Log::Warning("Pictures: no picture named \"" + picture + "\"; drawing a rounded shape");
        }
        picture = "Rounded";
    }
    return Colour(
        {picture, std::clamp(width, 1, kLargestSide), std::clamp(height, 1, kLargestSide), 0},
        tint);
}

PictureTexture PictureCache::GetRounded(int width, int height, float radius, ColorRgba tint) {
    return Colour({"", std::clamp(width, 1, kLargestSide), std::clamp(height, 1, kLargestSide),
                   static_cast<std::uint32_t>(std::lround(std::clamp(radius, 0.0f, 4096.0f) * 4))},
                  tint);
}

const DrawnPicture& PictureCache::Draw(const Shape& shape) {
    Raster& raster = rasters_[shape];
    raster.lastUsed = frame_;
    if (raster.picture.body.IsEmpty()) {
        const auto& [name, width, height, radius] = shape;
        if (name.empty()) {
            raster.picture.body = PictureRaster::DrawRounded(width, height, radius / 4.0f);
        } else if (auto drawn = PictureRaster::Draw(name, width, height)) {
            raster.picture = std::move(*drawn);
        }
    }
    return raster.picture;
}

PictureTexture PictureCache::Colour(const Shape& shape, ColorRgba tint) {
    const Coloured key{shape, TintBytes(tint)};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        // Its raster stays as long as its textures are used.
        if (auto raster = rasters_.find(shape); raster != rasters_.end()) {
            raster->second.lastUsed = frame_;
        }
        return it->second.picture;
    }
    const DrawnPicture& drawn = Draw(shape);
    Texture& entry = textures_[key];
    entry.lastUsed = frame_;
    if (drawn.body.IsEmpty()) {
        return entry.picture;
    }
    const std::vector<std::uint8_t> pixels = TintedPixels(drawn, tint);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC,
                          drawn.body.width, drawn.body.height);
    if (texture == nullptr) {
        return entry.picture;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), drawn.body.width * 4);
    bool opaque = true;
    for (std::size_t i = 3; i < pixels.size() && opaque; i += 4) {
        opaque = pixels[i] == 255;
    }
    entry.picture = {texture, ++made_, opaque};
    return entry.picture;
}

void PictureCache::Sweep() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeptFrames) {
            if (it->second.picture.texture != nullptr) {
                SDL_DestroyTexture(it->second.picture.texture);
            }
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(rasters_,
                  [&](const auto& entry) { return frame_ - entry.second.lastUsed > kKeptFrames; });
}

}  // namespace sevenfold
