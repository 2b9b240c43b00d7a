/*
 * Keeps a camera's clear colour in step with the theme by applying the current one at start and
 * then listening for changes.
 */
#include "themes/SetCameraColor.hpp"

#include "platform/Camera.hpp"
#include "platform/Element.hpp"
#include "platform/Log.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

void SetCameraColor::Start() {
    if (GetComponent<Camera>() == nullptr) {
        Log::Warning("SetCameraColor on " + GetElement().Name() + " has no camera");
    }
    ThemeController& themes = ThemeController::Instance();
    // Applied directly, since the subscription below reports only later changes.
    UpdateColor(themes.CurrentTheme());
    Listen(themes.ThemeChanged, [this](const ThemePreset& theme) { UpdateColor(theme); });
}

void SetCameraColor::UpdateColor(const ThemePreset& theme) {
    // Looked up on each update; without a camera nothing happens.
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetClearColor(theme.backgroundColor);
    }
}

}  // namespace sevenfold
