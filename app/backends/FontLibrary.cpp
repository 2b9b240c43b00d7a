/*
 * Finds the DejaVu files, opens them with SDL2_ttf at the pixel sizes asked for, and splits texts
 * into runs of one font each. Get serves the main fonts; FontFor asks fontconfig for another font
 * when the main one lacks a character, and Runs applies that choice across a string. Every answer
 * is cached, failures included, so later calls for the same font or character are lookups. The
 * fonts belong to the library and are closed in its destructor.
 */
#include "app/backends/FontLibrary.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "app/backends/MappedFile.hpp"
#include "platform/Log.hpp"
#include "platform/Utf8.hpp"

namespace sevenfold {
namespace {

struct FaceFile {
    FontFace face;
    const char* file;
};
constexpr FaceFile kFaces[] = {{FontFace::Regular, "DejaVuSans.ttf"},
                               {FontFace::Bold, "DejaVuSans-Bold.ttf"}};

// Libraries holding fontconfig open.
int& FontconfigUsers() {
    // Shared by all libraries, because FcFini ends fontconfig for the whole process.
    static int users = 0;
    return users;
}

}  // namespace

std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
            "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> folders, FontFallback fallback)
    : fallback_(fallback) {
    // Each face takes the first folder that has its file, so folder order is priority and the two
    // faces may come from different folders.
    for (const auto& [face, file] : kFaces) {
        for (const auto& folder : folders) {
            // With an error code, a folder that is missing or cannot be read counts as not having
            // the file instead of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(folder / file, error)) {
                files_[face] = folder / file;
                break;
            }
        }
    }
    // One face found is enough to go on, as Get lets it stand in for the other.
    if (files_.empty()) {
        std::string where;
        for (const auto& folder : folders) {
            where += (where.empty() ? "" : ", ") + folder.string();
        }
        Log::Error(std::string("Fonts: ") + kFaces[0].file + " not found in " +
                   (where.empty() ? "no folder" : where) +
                   " (Debian package fonts-dejavu-core); texts are not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts: SDL2_ttf cannot start: ") + TTF_GetError() +
                   "; texts are not drawn");
        // An empty files_ makes Get return null before it calls SDL2_ttf.
        files_.clear();
        return;
    }
    ttfStarted_ = true;
}

FontLibrary::~FontLibrary() {
    // Fonts are closed before TTF_Quit, and while mapped_ still exists, since they may read from
    // its memory. Failed opens are stored as null and skipped.
    for (auto& [key, font] : open_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    for (auto& [key, font] : openFallbacks_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
    if (fontconfigOpen_ && --FontconfigUsers() == 0) {
        FcFini();
    }
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    if (files_.empty()) {
        return nullptr;
    }
    if (!files_.contains(face)) {
        face = files_.begin()->first;
    }
    // Clamped before the key is made, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::pair{face, pixelSize};
    if (auto it = open_.find(key); it != open_.end()) {
        return it->second;
    }
    // The 1 hands the source over to SDL2_ttf, which closes it even when opening fails.
    TTF_Font* font = TTF_OpenFontRW(Source(files_[face]), 1, pixelSize);
    if (font == nullptr) {
        Log::Error("Fonts: cannot open " + files_[face].string() + ": " + TTF_GetError());
        // Not asked again: the file stays unreadable for the run.
        files_.erase(face);
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    open_[key] = font;
    return font;
}

TTF_Font* FontLibrary::FontFor(char32_t character, FontFace face, int pixelSize) {
    TTF_Font* main = Get(face, pixelSize);
    if (main == nullptr || TTF_GlyphIsProvided32(main, character)) {
        return main;
    }
    // Line breaks, tabs and the like draw nothing in any font.
    if (character < 0x20) {
        return main;
    }
    const int file = FallbackIndexFor(character);
    if (file < 0) {
        return main;
    }
    TTF_Font* fallback = OpenFallback(file, face, pixelSize);
    // If the fallback cannot be opened, the main font draws its own sign for a missing character.
    return fallback != nullptr ? fallback : main;
}

// Runs are byte ranges into text, in order and without gaps. Decode moves i past one character, so
// for a three-byte character from a fallback font followed by " a", the space extends the first
// run to 0-4 and "a" starts a second, 4-5. The result is empty for empty text or as soon as one
// character has no font.
std::vector<FontLibrary::Run> FontLibrary::Runs(std::string_view text, FontFace face,
                                                int pixelSize) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t begin = i;
        TTF_Font* font = FontFor(Utf8::Decode(text, i), face, pixelSize);
        if (font == nullptr) {
            return {};
        }
        // Spaces and punctuation every font has stay in the run they are in.
        if (!runs.empty() && (runs.back().font == font || text[begin] == ' ')) {
            runs.back().end = i;
        } else {
            runs.push_back({begin, i, font});
        }
    }
    return runs;
}

std::filesystem::path FontLibrary::FallbackFileFor(char32_t character) {
    const int file = FallbackIndexFor(character);
    return file < 0 ? std::filesystem::path() : fallbackFiles_[file].path;
}

int FontLibrary::FallbackIndexFor(char32_t character) {
    if (fallback_ == FontFallback::None) {
        return -1;
    }
    if (auto it = fallbackFor_.find(character); it != fallbackFor_.end()) {
        return it->second;
    }
    int found = -1;
    // Each library counts itself once, to match the single decrement in its destructor.
    if (!fontconfigOpen_ && FcInit()) {
        fontconfigOpen_ = true;
        ++FontconfigUsers();
    }
    if (fontconfigOpen_) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, character);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // FcFontMatch expects a pattern that has been through both substitutions.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        FcCharSet* covered = nullptr;
        int index = 0;
        // The best match may still lack the character: then no installed font has it.
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
            FcCharSetHasChar(covered, character)) {
            // Index picks the font within a collection file; it stays 0 if the match names none.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            const std::filesystem::path path(reinterpret_cast<const char*>(file));
            // The same path with another index is a separate entry. New entries go at the end, so
            // indices already cached stay valid.
            for (std::size_t i = 0; i < fallbackFiles_.size(); ++i) {
                if (fallbackFiles_[i].path == path && fallbackFiles_[i].index == index) {
                    found = static_cast<int>(i);
                }
            }
            if (found < 0) {
                fallbackFiles_.push_back({path, index});
                found = static_cast<int>(fallbackFiles_.size()) - 1;
            }
        }
        // file and covered point into match, so it is released only after the path has been
        // copied.
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
    }
    // A result of -1 is kept too, so a character without a fallback is searched for once.
    fallbackFor_[character] = found;
    return found;
}

// SDL_RWFromConstMem does not copy, so the mapping stays in mapped_ for as long as fonts may read
// from it. A file that could not be mapped is read through SDL instead.
SDL_RWops* FontLibrary::Source(const std::filesystem::path& path) {
    auto it = mapped_.find(path);
    if (it == mapped_.end()) {
        it = mapped_.emplace(path, MappedFile::Open(path)).first;
    }
    if (const MappedFile* file = it->second.get()) {
        return SDL_RWFromConstMem(file->Data(), static_cast<int>(file->Size()));
    }
    return SDL_RWFromFile(path.c_str(), "rb");
}

TTF_Font* FontLibrary::OpenFallback(int file, FontFace face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::tuple{file, face, pixelSize};
    // A null entry is returned as well, so a failed open is logged once per file, face and size.
    if (auto it = openFallbacks_.find(key); it != openFallbacks_.end()) {
        return it->second;
    }
    const FallbackFile& where = fallbackFiles_[file];
    TTF_Font* font = TTF_OpenFontIndexRW(Source(where.path), 1, pixelSize, where.index);
    if (font == nullptr) {
        Log::Warning("Fonts: cannot open the fallback font " + where.path.string() + ": " +
                     TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // The search for a fallback ignores the face, so bold is produced by SDL2_ttf's style.
        if (face == FontFace::Bold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    openFallbacks_[key] = font;
    return font;
}

}  // namespace sevenfold
