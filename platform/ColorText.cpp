/*
 * Converts colours between their hexadecimal text and float channels, refusing malformed text as a
 * whole.
 */
#include "platform/ColorText.hpp"

#include <cmath>
#include <cstdio>

namespace sevenfold {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<ColorRgba> ParseColor(std::string_view text) {
    // The length is tested first, so text[0] exists and the digits below always come in full
    // pairs.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Alpha starts at 1 and keeps it when the text has only six digits.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For example "80" is 8 * 16 + 0 = 128, which gives about 0.502.
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return ColorRgba{channels[0], channels[1], channels[2], channels[3]};
}

std::string FormatColor(ColorRgba color) {
    auto byte = [](float channel) {
        const float clamped = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
        return static_cast<unsigned>(std::lround(clamped * 255.0f));
    };
    // Room for '#', eight digits and the closing zero.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(color.r), byte(color.g),
                  byte(color.b), byte(color.a));
    return text;
}

}  // namespace sevenfold
