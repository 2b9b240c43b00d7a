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
        for (SDL_Texture* texture : {entry.textures.body, entry.textures.light}) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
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

PictureCache::Entry* PictureCache::Lookup(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

PictureTextures PictureCache::Get(std::string_view name, int pixelWidth, int pixelHeight) {
    std::string picture(name.empty() ? "Square" : name);
    if (!PictureRaster::IsKnown(picture)) {
        if (warned_.insert(picture).second) {
            Log::Warning("Pictures: no picture named \"" + picture + "\"; drawing a rounded shape");
        }
        picture = "Rounded";
    }
    const Key key{picture, StepUp(pixelWidth), StepUp(pixelHeight), 0};
    if (Entry* known = Lookup(key)) {
        return known->textures;
    }
    Entry& entry = entries_[key];
    entry.lastUsed = frame_;
    if (const auto drawn = PictureRaster::Draw(picture, std::get<1>(key), std::get<2>(key))) {
        entry.textures.body = Upload(drawn->body);
        entry.textures.light = Upload(drawn->light);
        if (entry.textures.light != nullptr) {
            SDL_SetTextureBlendMode(entry.textures.light, SDL_BLENDMODE_ADD);
        }
    }
    return entry.textures;
}

SDL_Texture* PictureCache::GetRounded(int pixelWidth, int pixelHeight, float radius) {
    const int width = StepUp(pixelWidth);
    const int height = StepUp(pixelHeight);
    const float grown = radius * width / std::max(pixelWidth, 1);
    const Key key{"", width, height, std::max(0, static_cast<int>(std::lround(grown * 4)))};
    if (Entry* known = Lookup(key)) {
        return known->textures.body;
    }
    Entry& entry = entries_[key];
    entry.lastUsed = frame_;
    entry.textures.body =
        Upload(PictureRaster::DrawRounded(width, height, std::get<3>(key) / 4.0f));
    return entry.textures.body;
}

SDL_Texture* PictureCache::Upload(const RgbaImage& image) {
    if (image.IsEmpty()) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.bytes.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void PictureCache::Sweep() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeptFrames) {
            for (SDL_Texture* texture : {it->second.textures.body, it->second.textures.light}) {
                if (texture != nullptr) {
                    SDL_DestroyTexture(texture);
                }
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sevenfold
