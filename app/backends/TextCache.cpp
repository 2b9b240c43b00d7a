#include "app/backends/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.hpp"

namespace sevenfold {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.text.texture != nullptr) {
            SDL_DestroyTexture(entry.text.texture);
        }
    }
}

const TextTexture* TextCache::Get(std::string_view text, FontFace face, int pixelSize,
                                  int wrapWidth, LineAlign align, ColorRgba color) {
    if (text.empty() || pixelSize <= 0) {
        return nullptr;
    }
    auto byte = [](float channel) {
        return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    const SDL_Color ink{byte(color.r), byte(color.g), byte(color.b), 255};
    Key key{std::string(text),
            face,
            pixelSize,
            wrapWidth > 0 ? wrapWidth : 0,
            align,
            static_cast<std::uint32_t>(ink.r << 16 | ink.g << 8 | ink.b)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text.texture != nullptr ? &it->second.text : nullptr;
    }
    Entry& entry = entries_[key];
    entry.lastUsed = frame_;
    TTF_Font* font = fonts_.Get(face, pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    const std::string& content = std::get<0>(key);
    // The wrapped variant also honours line breaks; width 0 means "only at line breaks".
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, content.c_str(), ink, std::get<3>(key));
    if (surface == nullptr) {
        Log::Warning(std::string("Text: cannot draw \"") + content + "\": " + TTF_GetError());
        return nullptr;
    }
    entry.text.id = ++drawCount_;
    entry.text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.text.width = surface->w;
    entry.text.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.text.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
    return &entry.text;
}

bool TextCache::Measure(std::string_view text, FontFace face, int pixelSize, int& width,
                        int& height) {
    TTF_Font* font = fonts_.Get(face, pixelSize);
    if (font == nullptr) {
        return false;
    }
    return TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) == 0;
}

void TextCache::Sweep() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeptFrames) {
            if (it->second.text.texture != nullptr) {
                SDL_DestroyTexture(it->second.text.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sevenfold
