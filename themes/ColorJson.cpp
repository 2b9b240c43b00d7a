/*
 * Reads colours out of JSON objects, singly or as lists. Both Read overloads return true only when
 * they have assigned the field; text is parsed by ColorOf and a bad value is reported by
 * WarnNotColor.
 */
#include "themes/ColorJson.hpp"

#include "platform/ColorText.hpp"
#include "platform/Log.hpp"

namespace sevenfold::json {
namespace {

// The type is checked first because get_ref to a string fails on any other kind of value.
std::optional<ColorRgba> ColorOf(const Json& value) {
    return value.is_string() ? ParseColor(value.get_ref<const std::string&>()) : std::nullopt;
}

void WarnNotColor(std::string_view what, std::string_view key, std::string_view expected) {
    Log::Warning(std::string(what) + ": key \"" + std::string(key) + "\" is not " +
                 std::string(expected) + " (\"#RRGGBB\" or \"#RRGGBBAA\"); keeping the default");
}

}  // namespace

bool Read(const Json& object, std::string_view key, ColorRgba& field, std::string_view what) {
    if (!object.is_object() || !object.contains(key)) {
        return false;
    }
    const std::optional<ColorRgba> color = ColorOf(object.at(key));
    if (!color) {
        WarnNotColor(what, key, "a colour");
        return false;
    }
    field = *color;
    return true;
}

bool Read(const Json& object, std::string_view key, std::vector<ColorRgba>& field,
          std::string_view what) {
    if (!object.is_object() || !object.contains(key)) {
        return false;
    }
    const Json& value = object.at(key);
    // Collected aside so that a bad entry cannot leave the field half filled: ["#FFFFFF", 7] stops
    // at the second entry and the old list stays. An empty array is valid and empties the field.
    std::vector<ColorRgba> colors;
    bool valid = value.is_array();
    for (std::size_t i = 0; valid && i < value.size(); ++i) {
        const std::optional<ColorRgba> color = ColorOf(value[i]);
        valid = color.has_value();
        if (valid) {
            colors.push_back(*color);
        }
    }
    if (!valid) {
        WarnNotColor(what, key, "an array of colours");
        return false;
    }
    field = std::move(colors);
    return true;
}

}  // namespace sevenfold::json
