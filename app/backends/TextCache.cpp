/*
 * Draws strings into SDL textures and keeps them under a key of text, face, size, wrap width,
 * alignment and colour. Prepare can draw a batch of missing texts on several threads ahead of
 * time; Get returns a kept texture or draws it on the spot. Both hand the finished surface to
 * Store, which makes the texture on the calling thread. Sweep advances the frame count that Get
 * and Prepare stamp on entries and destroys those left unused too long, so a pointer from Get must
 * not be held past the Sweep that drops its entry.
 */
#include "app/backends/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/backends/PictureRaster.hpp"
#include "platform/Log.hpp"

namespace sevenfold {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it.
// Entries without a texture are remembered failures.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.text.texture != nullptr) {
            SDL_DestroyTexture(entry.text.texture);
        }
    }
}

TextCache::Key TextCache::KeyOf(std::string_view text, FontFace face, int pixelSize, int wrapWidth,
                                LineAlign align, ColorRgba color) {
    auto byte = [](float channel) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    };
    return Key{std::string(text),
               face,
               pixelSize,
               wrapWidth > 0 ? wrapWidth : 0,
               align,
               byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b)};
}

namespace {

SDL_Color InkOf(std::uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16 & 255), static_cast<Uint8>(rgb >> 8 & 255),
                     static_cast<Uint8>(rgb & 255), 255};
}

int WrappedAlign(TextCache::LineAlign align) {
    return align == TextCache::LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
           : align == TextCache::LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

const TextTexture* TextCache::Get(std::string_view text, FontFace face, int pixelSize,
                                  int wrapWidth, LineAlign align, ColorRgba color) {
    if (text.empty() || pixelSize <= 0) {
        return nullptr;
    }
    Key key = KeyOf(text, face, pixelSize, wrapWidth, align, color);
    // A remembered failure is a hit too and returns null. Its stamp is renewed as well, so a text
    // asked for every frame is not drawn and logged again each time.
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text.texture != nullptr ? &it->second.text : nullptr;
    }
    const SDL_Color ink = InkOf(std::get<5>(key));
    // The entry is made before drawing, so that each early return below leaves it behind without a
    // texture as the mark of a failure.
    Entry& entry = entries_[key];
    entry.lastUsed = frame_;
    TTF_Font* font = fonts_.Get(face, pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    // Alignment is a setting of the font, which texts of other alignments share, so it is set
    // again before each drawing.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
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
    return Store(entry, surface);
}

// Takes over the surface and frees it whether or not the texture could be made, so callers must
// not touch it afterwards. Each call takes a new id, so a text drawn again after being swept can
// be told from its earlier texture.
const TextTexture* TextCache::Store(Entry& entry, SDL_Surface* surface) {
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

// Works in three steps: choose the jobs here, draw surfaces on the painters, then make textures
// back here, as SDL's renderer is not to be used from other threads. Anything it leaves out is
// drawn by Get when asked for.
void TextCache::Prepare(const std::vector<Request>& requests) {
    struct Job {
        Key key;
        TTF_Font* font = nullptr;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (const Request& request : requests) {
        if (request.text.empty() || request.pixelSize <= 0) {
            continue;
        }
        Key key = KeyOf(request.text, request.face, request.pixelSize, request.wrapWidth,
                        request.align, request.color);
        if (entries_.contains(key) ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.key == key; })) {
            continue;
        }
        // Fonts are opened here: FreeType opens faces one at a time.
        TTF_Font* font = fonts_.Get(request.face, request.pixelSize);
        if (font == nullptr) {
            continue;
        }
        const auto runs = fonts_.Runs(request.text, request.face, request.pixelSize);
        // A text needing several fonts is left to Get: the grouping below gives each job exactly
        // one font and could not keep its other fonts to one thread.
        if (!std::all_of(runs.begin(), runs.end(),
                         [font](const auto& run) { return run.font == font; })) {
            continue;
        }
        jobs.push_back({std::move(key), font, nullptr});
    }
    if (jobs.size() < 2) {
        return;
    }
    // A font draws on one thread at a time (its glyph cache and alignment are its own).
    std::map<TTF_Font*, std::vector<std::size_t>> byFont;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        byFont[jobs[i].font].push_back(i);
    }
    // These point at the lists inside byFont, which must not change until the drawing is done.
    std::vector<const std::vector<std::size_t>*> groups;
    for (const auto& [font, indices] : byFont) {
        groups.push_back(&indices);
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> drawers{0};
    // The painters use this function's locals by reference, and the loop after this call reads
    // their surfaces, so all of them must have finished when it returns.
    PictureRaster::RunOnPainters([&] {
        // A few threads only: each thread that draws text keeps memory of its own for it.
        if (drawers++ >= kDrawingThreads) {
            return;
        }
        // The shared counter gives each group to exactly one thread; a thread that finishes early
        // takes the next group.
        for (std::size_t g = next++; g < groups.size(); g = next++) {
            for (const std::size_t i : *groups[g]) {
                Job& job = jobs[i];
                TTF_SetFontWrappedAlign(job.font, WrappedAlign(std::get<4>(job.key)));
                job.surface = TTF_RenderUTF8_Blended_Wrapped(job.font, std::get<0>(job.key).c_str(),
                                                             InkOf(std::get<5>(job.key)),
                                                             std::get<3>(job.key));
            }
        }
    });
    for (Job& job : jobs) {
        // A failed drawing is tried again by Get, which can say why.
        if (job.surface != nullptr) {
            Entry& entry = entries_[job.key];
            entry.lastUsed = frame_;
            Store(entry, job.surface);
        }
    }
}

// Draws each run with its own font, then places the pieces on a common baseline per line. Lines
// break only at '\n', as no wrap width is passed in. The caller owns the result, which is null on
// failure.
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
    // Runs at least once, so lineWidths is never empty below. A trailing '\n' adds an empty line
    // of width 0: "a\n" gives two lines.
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
            // A line's width is pushed after its runs, so until then the size of lineWidths is the
            // index of the current line.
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
    // At least one pixel wide, even when no line has anything to show.
    const int width = std::max(1, *std::max_element(lineWidths.begin(), lineWidths.end()));
    const int skip = TTF_FontLineSkip(main);
    // Only the last line takes the full font height: three lines with a skip of 20 and a height of
    // 24 need 2 * 20 + 24 = 64.
    const int height = static_cast<int>(lineWidths.size() - 1) * skip + TTF_FontHeight(main);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target != nullptr) {
        // The ink's colour at no alpha, so that smoothing at the glyphs' edges stays in colour.
        SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, ink.r, ink.g, ink.b, 0));
    }
    const int mainAscent = TTF_FontAscent(main);
    // Runs even without a target, because the pieces still have to be freed.
    for (Piece& piece : pieces) {
        if (target != nullptr) {
            const int lineWidth = lineWidths[piece.line];
            const int shift = align == LineAlign::Center  ? (width - lineWidth) / 2
                              : align == LineAlign::Right ? width - lineWidth
                                                          : 0;
            // Lowers a piece by the difference in ascent so baselines meet: with a main ascent of
            // 18, a piece of ascent 15 starts 3 pixels down.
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
        // An entry last used in frame 10 goes once frame_ reaches 11 + kKeptFrames.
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
