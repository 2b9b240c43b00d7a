/*
 * Colours an element's graphic from the theme: Start warns about a faulty setup and applies the
 * current theme, then each ThemeChanged runs UpdateColor, which gets its colour from the static
 * ThemeColor.
 */
#include "themes/SetThemeColor.hpp"

#include "platform/Element.hpp"
#include "platform/Graphic.hpp"
#include "platform/Log.hpp"
#include "themes/ThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

std::optional<ColorRgba> SetThemeColor::ThemeColor(const ThemePreset& theme, ColorType type,
                                                   int index) {
    // A type read from content may lie outside the enumeration.
    const auto value = static_cast<std::size_t>(type);
    // The unsigned cast turns a negative type such as -1 into a huge value, so one comparison
    // rejects both ends.
    if (value >= sevenfold::ThemeColor::kCount) {
        return std::nullopt;
    }
    // Qualified because inside this class plain ThemeColor means the method itself.
    return sevenfold::ThemeColor::Pick(theme, type, index);
}

void SetThemeColor::Start() {
    if (GetElement().FirstGraphic() == nullptr) {
        Log::Warning("SetThemeColor on " + GetElement().Name() + " has nothing to colour");
    }
    if (static_cast<std::size_t>(colorType) >= sevenfold::ThemeColor::kCount) {
        Log::Warning("SetThemeColor on " + GetElement().Name() + " has an unknown colour type " +
                     std::to_string(static_cast<int>(colorType)));
    }
    ThemeController& themes = ThemeController::Instance();
    UpdateColor(themes.CurrentTheme());
    Listen(themes.ThemeChanged, [this](const ThemePreset& theme) { UpdateColor(theme); });
}

void SetThemeColor::UpdateColor(const ThemePreset& theme) {
    Graphic* graphic = GetElement().FirstGraphic();
    const std::optional<ColorRgba> color = ThemeColor(theme, colorType, index);
    // Silent here, as Start has already warned and this runs on every theme change.
    if (graphic == nullptr || !color) {
        return;
    }
    ColorRgba applied = *color;
    if (!setAlpha) {
        // Takes the alpha the graphic has now, so a fade made since the last theme is kept.
        applied.a = graphic->Color().a;
    }
    graphic->SetColor(applied);
}

}  // namespace sevenfold
