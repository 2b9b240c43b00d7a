#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ColorRgba.hpp"

namespace sevenfold {

struct ThemePreset;

// Which colour of a theme an element takes (the theme appliers' `colorType`), by number and
// by the name screen descriptions write.
enum class ColorType {
    Text = 0,
    Background = 1,
    Field = 2,
    Label = 3,
    Sprite = 4,
    Empty = 5,
    Button = 6
};

struct ThemeColor {
    // "Text", "Background", "Field", "Label", "Sprite", "Empty", "Button", in number order.
    static const std::vector<std::string>& Names();
    // How many there are: a ColorType read from content is valid below this.
    static constexpr std::size_t kCount = 7;
    static std::optional<ColorType> Named(std::string_view name);

    // The theme's colour of that type; the list types (Label, Sprite, Button) take the entry
    // at `index` clamped to the list (below 0 the first, past the end the last).
    static ColorRgba Pick(const ThemePreset& theme, ColorType type, int index);
};

}  // namespace sevenfold
