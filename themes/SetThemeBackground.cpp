/*
 * Dresses a background image in the current theme at start and again whenever ThemeController
 * announces another.
 */
#include "themes/SetThemeBackground.hpp"

#include "platform/Element.hpp"
#include "platform/Log.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

void SetThemeBackground::Start() {
    // An image assigned beforehand wins over the one on this element.
    if (!image) {
        image = GetComponent<Image>();
    }
    if (!image) {
        Log::Warning("SetThemeBackground on " + GetElement().Name() + " has no image");
    }
    ThemeController& themes = ThemeController::Instance();
    UpdateColor(themes.CurrentTheme());
    Listen(themes.ThemeChanged, [this](const ThemePreset& theme) { UpdateColor(theme); });
}

void SetThemeBackground::UpdateColor(const ThemePreset& theme) {
    // The reference is weak, so it is checked on each update in case the image is gone.
    if (Image* target = image.Get()) {
        target->SetPicture(theme.backgroundSprite);
        target->SetColor(theme.backgroundColor);
    }
}

}  // namespace sevenfold
