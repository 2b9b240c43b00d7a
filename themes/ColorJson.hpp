#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ColorRgba.hpp"
#include "platform/Json.hpp"

namespace sevenfold::json {

// Colours in content are written as "#RRGGBB" (opaque) or "#RRGGBBAA", hexadecimal digits of
// either case; each channel maps 0..255 to 0..1.
std::optional<ColorRgba> ParseColor(std::string_view text);
// "#RRGGBBAA", upper case, each channel rounded to the nearest of 0..255.
std::string FormatColor(ColorRgba color);

// As the other Read overloads: a missing key keeps the field silently; a value that is not a
// colour (or, for the list, an array of colours) keeps it with a warning naming `what` and
// the key.
bool Read(const Json& object, std::string_view key, ColorRgba& field, std::string_view what);
bool Read(const Json& object, std::string_view key, std::vector<ColorRgba>& field,
          std::string_view what);

}  // namespace sevenfold::json
