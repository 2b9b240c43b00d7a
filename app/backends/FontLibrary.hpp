#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace sevenfold {

class MappedFile;

enum class FontFace { Regular, Bold };

// Whether characters the main fonts lack are looked up in the system's other fonts.
enum class FontFallback { Fontconfig, None };

// The fonts texts are drawn with (SDL2_ttf), opened once per face and pixel size, each file
// read from one mapping in memory (MappedFile) whatever the number of sizes opened from it.
//
// Implemented: DejaVu Sans and DejaVu Sans Bold (Debian's fonts-dejavu-core), looked up in a
// list of folders; a missing face is replaced by the other one; with neither, one error line
// says what is missing and texts are simply not drawn (the game goes on). Characters DejaVu
// lacks (CJK names, say) come from a fallback font that fontconfig names for that character
// (any installed font that covers it, e.g. fonts-wqy-microhei), bold made by SDL2_ttf's
// emboldening; a character no font covers is drawn by DejaVu as its missing-glyph box.
// Missing: kerning across a change of font, right-to-left shaping.
//
// Main thread only.
class FontLibrary {
public:
    static std::vector<std::filesystem::path> DefaultFolders();

    // A stretch of text drawn in one font: bytes [begin, end).
    struct Run {
        std::size_t begin = 0;
        std::size_t end = 0;
        TTF_Font* font = nullptr;
    };

    explicit FontLibrary(std::vector<std::filesystem::path> folders = DefaultFolders(),
                         FontFallback fallback = FontFallback::Fontconfig);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool IsAvailable() const { return !files_.empty(); }
    // The face at this height in pixels (kept within 4 … 512), or nullptr without fonts.
    TTF_Font* Get(FontFace face, int pixelSize);
    // The font that draws the character: the face itself when it has a glyph for it, else a
    // fallback font that does, else the face (which draws a box).
    TTF_Font* FontFor(char32_t character, FontFace face, int pixelSize);
    // The text cut where the drawing font changes (one run for text the face covers; none for
    // empty text or without fonts).
    std::vector<Run> Runs(std::string_view text, FontFace face, int pixelSize);
    // The fallback font file for the character, or an empty path (asks fontconfig once per
    // character).
    std::filesystem::path FallbackFileFor(char32_t character);

private:
    struct FallbackFile {
        std::filesystem::path path;
        int index = 0;
    };
    // -1: no fallback covers it.
    int FallbackIndexFor(char32_t character);
    TTF_Font* OpenFallback(int file, FontFace face, int pixelSize);
    // Where a font file is read from: its mapping in memory (made on first use and kept, as
    // every size opened reads the same file), else the file itself.
    SDL_RWops* Source(const std::filesystem::path& path);

    std::map<FontFace, std::filesystem::path> files_;
    std::map<std::pair<FontFace, int>, TTF_Font*> open_;
    FontFallback fallback_;
    std::vector<FallbackFile> fallbackFiles_;
    std::unordered_map<char32_t, int> fallbackFor_;
    std::map<std::tuple<int, FontFace, int>, TTF_Font*> openFallbacks_;
    // Font files mapped in memory, kept until the destructor has closed every font on them.
    std::map<std::filesystem::path, std::unique_ptr<MappedFile>> mapped_;
    bool ttfStarted_ = false;
    // Whether this library holds fontconfig open (it is closed with the last such library,
    // so that its caches are freed).
    bool fontconfigOpen_ = false;
};

}  // namespace sevenfold
