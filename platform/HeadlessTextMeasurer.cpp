/*
 * Estimates the width of a line without a font, by adding a fixed advance per character in units
 * of the font size.
 */
#include "platform/HeadlessTextMeasurer.hpp"

#include "platform/Utf8.hpp"

namespace sevenfold {
namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

float HeadlessTextMeasurer::LineWidth(std::string_view text, float fontSize, bool bold) {
    float width = 0;
    // The loop has no step of its own: decoding moves i past the character.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Utf8::Decode(text, i);
        // A combining mark shares its base's advance, so e followed by U+0301 is as wide as e
        // alone, bold or not.
        if (IsCombining(c)) {
            continue;
        }
        width += (IsWide(c) ? kWideAdvance : kNarrowAdvance) + (bold ? kBoldExtra : 0.0f);
    }
    return width * fontSize;
}

}  // namespace sevenfold
