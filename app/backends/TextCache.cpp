#include "app/backends/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    const auto runs = fonts_.Runs(content, face, pixelSize);
    const bool oneFont =
        std::all_of(runs.begin(), runs.end(), [font](const auto& run) { return run.font == font; });
    // The wrapped variant also honours line breaks; width 0 means "only at line breaks".
    SDL_Surface* surface =
        oneFont ? TTF_RenderUTF8_Blended_Wrapped(font, content.c_str(), ink, std::get<3>(key))
                : DrawComposed(content, face, pixelSize, align, ink);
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

SDL_Surface* TextCache::DrawComposed(const std::string& text, FontFace face, int pixelSize,
                                     LineAlign align, const SDL_Color& ink) {
    TTF_Font* main = fonts_.Get(face, pixelSize);
    if (main == nullptr) {
        return nullptr;
    }
    struct Piece {
        SDL_Surface* surface = nullptr;
        int line = 0;
        int x = 0;
        int ascent = 0;
    };
    std::vector<Piece> pieces;
    std::vector<int> lineWidths;
    std::size_t begin = 0;
    while (true) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line = std::string_view(text).substr(begin, end - begin);
        int x = 0;
        for (const auto& run : fonts_.Runs(line, face, pixelSize)) {
            const std::string part(line.substr(run.begin, run.end - run.begin));
            SDL_Surface* surface = TTF_RenderUTF8_Blended(run.font, part.c_str(), ink);
            if (surface == nullptr) {
                continue;
            }
            pieces.push_back(
                {surface, static_cast<int>(lineWidths.size()), x, TTF_FontAscent(run.font)});
            x += surface->w;
        }
        lineWidths.push_back(x);
        if (end == text.size()) {
            break;
        }
        begin = end + 1;
    }
    const int width = std::max(1, *std::max_element(lineWidths.begin(), lineWidths.end()));
    const int skip = TTF_FontLineSkip(main);
    const int height = static_cast<int>(lineWidths.size() - 1) * skip + TTF_FontHeight(main);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target != nullptr) {
        // The ink's colour at no alpha, so that smoothing at the glyphs' edges stays in colour.
        SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, ink.r, ink.g, ink.b, 0));
    }
    const int mainAscent = TTF_FontAscent(main);
    for (Piece& piece : pieces) {
        if (target != nullptr) {
            const int lineWidth = lineWidths[piece.line];
            const int shift = align == LineAlign::Center  ? (width - lineWidth) / 2
                              : align == LineAlign::Right ? width - lineWidth
                                                          : 0;
            SDL_Rect at{shift + piece.x, piece.line * skip + mainAscent - piece.ascent,
                        piece.surface->w, piece.surface->h};
            // Copied, not blended: the pieces carry their own alpha.
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(piece.surface, nullptr, target, &at);
        }
        SDL_FreeSurface(piece.surface);
    }
    return target;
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
