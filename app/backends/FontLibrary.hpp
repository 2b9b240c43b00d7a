#pragma once

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace sevenfold {

enum class FontFace { Regular, Bold };

// The fonts texts are drawn with (SDL2_ttf), opened once per face and pixel size.
//
// Implemented: DejaVu Sans and DejaVu Sans Bold (Debian's fonts-dejavu-core), looked up in a
// list of folders; a missing face is replaced by the other one; with neither, one error line
// says what is missing and texts are simply not drawn (the game goes on).
// Missing: other scripts' fallback fonts, kerning tables beyond what SDL2_ttf does itself.
//
// Main thread only.
class FontLibrary {
public:
    static std::vector<std::filesystem::path> DefaultFolders();

    explicit FontLibrary(std::vector<std::filesystem::path> folders = DefaultFolders());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool IsAvailable() const { return !files_.empty(); }
    // The face at this height in pixels (kept within 4 … 512), or nullptr without fonts.
    TTF_Font* Get(FontFace face, int pixelSize);

private:
    std::map<FontFace, std::filesystem::path> files_;
    std::map<std::pair<FontFace, int>, TTF_Font*> open_;
    bool ttfStarted_ = false;
};

}  // namespace sevenfold
