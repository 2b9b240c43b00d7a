#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ColorRgba.hpp"

namespace sevenfold {

// Colours in content are written as "#RRGGBB" (opaque) or "#RRGGBBAA", hexadecimal digits of
// either case; each channel maps 0..255 to 0..1.
std::optional<ColorRgba> ParseColor(std::string_view text);
// "#RRGGBBAA", upper case, each channel rounded to the nearest of 0..255.
std::string FormatColor(ColorRgba color);

}  // namespace sevenfold
