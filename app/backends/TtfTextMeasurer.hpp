#pragma once

#include "app/backends/FontLibrary.hpp"
#include "platform/HeadlessTextMeasurer.hpp"

namespace sevenfold {

// Text measured with the fonts the renderer draws with (SDL2_ttf through FontLibrary,
// fallback fonts included), so layout code and the renderer agree on wrap points and sizes.
//
// Implemented: a font size in any unit is measured at the nearest whole pixel size and scaled
// back; line height is the font's line skip.
// Missing: without fonts (none installed) it answers as HeadlessTextMeasurer does.
//
// Main thread only; the fonts must outlive it.
class TtfTextMeasurer : public TextMeasurer {
public:
    explicit TtfTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}

    float LineWidth(std::string_view text, float fontSize, bool bold) override;
    float LineHeight(float fontSize, bool bold) override;

private:
    FontLibrary& fonts_;
    HeadlessTextMeasurer standIn_;
};

}  // namespace sevenfold
