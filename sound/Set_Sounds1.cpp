/*
 * Puts the theme's sound into the emitter: Start applies the current theme itself, then leaves
 * later changes to the listener. Without an emitter nothing changes.
 */
#include "sound/Set_Sounds1.hpp"

#include "themes/ThemeController.hpp"

namespace sevenfold {

void Set_Sounds1::Start() {
    ThemeController& themes = ThemeController::Instance();
    UpdateSound(themes.CurrentTheme());
    Listen(themes.ThemeChanged, [this](const ThemePreset& theme) { UpdateSound(theme); });
}

void Set_Sounds1::UpdateSound(const ThemePreset& theme) {
    if (SoundEmitter* emitter = source.Get()) {
        emitter->SetClip(theme.diceSound);
    }
}

}  // namespace sevenfold
