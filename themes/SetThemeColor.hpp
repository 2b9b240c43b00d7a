#pragma once

#include <optional>

#include "platform/ColorRgba.hpp"
#include "platform/Component.hpp"
#include "themes/ThemeColor.hpp"

namespace sevenfold {

struct ThemePreset;

// Tints the drawable element it sits on (a text label or an image: the element's Graphic)
// with one colour of the current theme. It applies the theme in force before its first frame
// and every theme set from then on, also while its element is hidden, until it is destroyed.
// Created hidden, it applies nothing until first shown.
class SetThemeColor : public Component {
public:
    // Text: text; Background: backgroundColor; Field: fieldColor; Label, Sprite, Button:
    // labelColors, spriteColors, buttonColors at index; Empty: emptyColor.
    using ColorType = sevenfold::ColorType;

    // Editor values.
    ColorType colorType = ColorType::Text;
    // Entry of the list for Label, Sprite and Button, read clamped into the list.
    int index = 0;
    // true: the theme colour's alpha too; false: the element keeps its own alpha.
    bool setAlpha = true;

    void SetColorType(ColorType value) { colorType = value; }

    // Recolours the element from `theme`. A colorType outside the table leaves it unchanged.
    void UpdateColor(const ThemePreset& theme);

    // The colour of `type` in `theme`, or nothing for a type outside the table.
    static std::optional<ColorRgba> ThemeColor(const ThemePreset& theme, ColorType type, int index);

protected:
    void Start() override;
};

}  // namespace sevenfold
