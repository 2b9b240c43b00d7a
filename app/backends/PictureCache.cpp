#include "app/backends/PictureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Log.hpp"

namespace sevenfold {

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

PictureCache::~PictureCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
        }
    }
}

int PictureCache::StepUp(int pixels) {
    pixels = std::clamp(pixels, 1, 4096);
    if (pixels <= 64) {
        return (pixels + 3) / 4 * 4;
    }
    const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(pixels))) / 8;
    return std::min((pixels + step - 1) / step * step, 4096);
}

SDL_Texture* PictureCache::Get(std::string_view name, int pixelWidth, int pixelHeight) {
    std::string picture(name.empty() ? "Square" : name);
    if (!PictureRaster::IsKnown(picture)) {
        if (warned_.insert(picture).second) {
            Log::Warning("Pictures: no picture named \"" + picture + "\"; drawing a rounded shape");
        }
        picture = "Rounded";
    }
    const Key key{picture, StepUp(pixelWidth), StepUp(pixelHeight), 0};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const auto image = PictureRaster::Draw(picture, std::get<1>(key), std::get<2>(key));
    return image ? Upload(key, *image) : nullptr;
}

SDL_Texture* PictureCache::GetRounded(int pixelWidth, int pixelHeight, float radius) {
    const int width = StepUp(pixelWidth);
    const int height = StepUp(pixelHeight);
    const float grown = radius * width / std::max(pixelWidth, 1);
    const Key key{"", width, height, std::max(0, static_cast<int>(std::lround(grown * 4)))};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    return Upload(key, PictureRaster::DrawRounded(width, height, std::get<3>(key) / 4.0f));
}

SDL_Texture* PictureCache::Upload(const Key& key, const RgbaImage& image) {
    Entry& entry = entries_[key];
    entry.lastUsed = frame_;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      image.width, image.height);
    if (entry.texture == nullptr) {
        return nullptr;
    }
    SDL_UpdateTexture(entry.texture, nullptr, image.bytes.data(), image.width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry.texture;
}

void PictureCache::Sweep() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeptFrames) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sevenfold
