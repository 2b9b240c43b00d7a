#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ColorRgba.hpp"
#include "platform/Json.hpp"

namespace sevenfold::json {

// As the other Read overloads: a missing key keeps the field silently; a value that is not a
// colour (or, for the list, an array of colours) keeps it with a warning naming `what` and
// the key.
bool Read(const Json& object, std::string_view key, ColorRgba& field, std::string_view what);
bool Read(const Json& object, std::string_view key, std::vector<ColorRgba>& field,
          std::string_view what);

}  // namespace sevenfold::json
