#pragma once

#include <functional>

#include "platform/ColorRgba.hpp"
#include "platform/Component.hpp"
#include "themes/ThemeColor.hpp"

namespace sevenfold {

struct ColorRole;
class ColorSetterSource;

// Makes a colour that a screen description took from a theme role follow the current theme.
// A drawing's own colour (a text label's or an image's) gets a SetThemeColor with the role's
// colour type, index and alpha rule; any other colour field (a camera's clear colour, a field
// of a behaviour) gets a ThemeRoleBinding that sets the field again through the setter it makes
// from `setter`.
// Used as the component registry's colour binder; main thread only, at build time.
class ThemeRoleBinding : public Component {
public:
    using Setter = std::function<void(ColorRgba themeColor)>;

    // A role that names no colour type is left at its build-time colour.
    static void Bind(Component& owner, const ColorRole& role, const ColorSetterSource& setter);

    // Editor values: what the bound field takes from each theme.
    ColorType colorType = ColorType::Text;
    int index = 0;
    // Sets the field; the role's alpha rule is applied by it.
    Setter setter;

    void UpdateColor(const ThemePreset& theme);

protected:
    // Applies the theme in force, then every theme set until destroyed (also while hidden).
    void Start() override;
};

}  // namespace sevenfold
