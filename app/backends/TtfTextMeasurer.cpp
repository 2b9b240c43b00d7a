/*
 * Measures text at a whole pixel size, the runs of a line each in their own font, and scales the
 * result back to the size asked for, with the headless measurer answering when FontLibrary gives
 * no font.
 */
#include "app/backends/TtfTextMeasurer.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sevenfold {
namespace {

int PixelSize(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize)), 4, 512);
}

}  // namespace

float TtfTextMeasurer::LineWidth(std::string_view text, float fontSize, bool bold) {
    // Written as a negation so that NaN is turned away too.
    if (text.empty() || !(fontSize > 0)) {
        return 0;
    }
    const FontFace face = bold ? FontFace::Bold : FontFace::Regular;
    const int pixels = PixelSize(fontSize);
    const auto runs = fonts_.Runs(text, face, pixels);
    if (runs.empty()) {
        return standIn_.LineWidth(text, fontSize, bold);
    }
    int width = 0;
    for (const auto& run : runs) {
        int w = 0;
        int h = 0;
        const std::string part(text.substr(run.begin, run.end - run.begin));
        if (TTF_SizeUTF8(run.font, part.c_str(), &w, &h) == 0) {
            width += w;
        }
    }
    // A size of 2.5 is measured at 4 pixels, so a run 20 pixels wide counts as 20 * 2.5 / 4 =
    // 12.5.
    return static_cast<float>(width) * fontSize / static_cast<float>(pixels);
}

float TtfTextMeasurer::LineHeight(float fontSize, bool bold) {
    if (!(fontSize > 0)) {
        return 0;
    }
    const int pixels = PixelSize(fontSize);
    TTF_Font* font = fonts_.Get(bold ? FontFace::Bold : FontFace::Regular, pixels);
    if (font == nullptr) {
        return standIn_.LineHeight(fontSize, bold);
    }
    return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / static_cast<float>(pixels);
}

}  // namespace sevenfold
