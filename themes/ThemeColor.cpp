/*
 * Turns a colour type's name into its enum value, and that value into a concrete colour of a given
 * theme. A name's position in the list is its enum number, so the list and the enum must change
 * together. Nothing is kept between calls apart from the list.
 */
#include "themes/ThemeColor.hpp"

#include "themes/ThemePreset.hpp"

namespace sevenfold {

const std::vector<std::string>& ThemeColor::Names() {
    static const std::vector<std::string> names = {"Text",   "Background", "Field", "Label",
                                                   "Sprite", "Empty",      "Button"};
    return names;
}

std::optional<ColorType> ThemeColor::Named(std::string_view name) {
    const std::vector<std::string>& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            // "Field" is found at i = 2, which is ColorType::Field.
            return static_cast<ColorType>(i);
        }
    }
    return std::nullopt;
}

ColorRgba ThemeColor::Pick(const ThemePreset& theme, ColorType type, int index) {
    switch (type) {
        case ColorType::Text:
            return theme.text;
        case ColorType::Background:
            return theme.backgroundColor;
        case ColorType::Field:
            return theme.fieldColor;
        case ColorType::Label:
            return theme.LabelColor(index);
        case ColorType::Sprite:
            return theme.SpriteColor(index);
        case ColorType::Empty:
            return theme.emptyColor;
        case ColorType::Button:
            return theme.ButtonColor(index);
    }
    // Reached only by a number outside the enum, such as 7 cast to ColorType.
    return theme.text;
}

}  // namespace sevenfold
