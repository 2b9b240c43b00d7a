#include "themes/ThemeColor.hpp"

#include "themes/ThemePreset.hpp"

namespace sevenfold {

const std::vector<std::string>& ThemeColor::Names() {
    static const std::vector<std::string> names = {"Text",   "Background", "Field", "Label",
                                                   "Sprite", "Empty",      "Button"};
    return names;
}

std::optional<ColorType> ThemeColor::Named(std::string_view name) {
    // Asked for every themed colour of every build: the first letter picks the one or two
    // candidates, so that a lookup compares one or two names, not the list.
    if (name.empty()) {
        return std::nullopt;
    }
    auto match = [name](std::string_view candidate, ColorType type) -> std::optional<ColorType> {
        return name == candidate ? std::optional<ColorType>(type) : std::nullopt;
    };
    switch (name.front()) {
        case 'T':
            return match("Text", ColorType::Text);
        case 'B':
            return name.size() == 6 ? match("Button", ColorType::Button)
                                    : match("Background", ColorType::Background);
        case 'F':
            return match("Field", ColorType::Field);
        case 'L':
            return match("Label", ColorType::Label);
        case 'S':
            return match("Sprite", ColorType::Sprite);
        case 'E':
            return match("Empty", ColorType::Empty);
        default:
            return std::nullopt;
    }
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
    return theme.text;
}

}  // namespace sevenfold
