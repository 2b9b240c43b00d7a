#include "app/backends/FontLibrary.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/Log.hpp"

namespace sevenfold {
namespace {

struct FaceFile {
    FontFace face;
    const char* file;
};
constexpr FaceFile kFaces[] = {{FontFace::Regular, "DejaVuSans.ttf"},
                               {FontFace::Bold, "DejaVuSans-Bold.ttf"}};

}  // namespace

std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu",
            "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> folders) {
    for (const auto& [face, file] : kFaces) {
        for (const auto& folder : folders) {
            std::error_code error;
            if (std::filesystem::is_regular_file(folder / file, error)) {
                files_[face] = folder / file;
                break;
            }
        }
    }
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
        files_.clear();
        return;
    }
    ttfStarted_ = true;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    if (files_.empty()) {
        return nullptr;
    }
    if (!files_.contains(face)) {
        face = files_.begin()->first;
    }
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::pair{face, pixelSize};
    if (auto it = open_.find(key); it != open_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(files_[face].c_str(), pixelSize);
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

}  // namespace sevenfold
