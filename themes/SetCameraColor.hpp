#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

struct ThemePreset;

// Clears the camera of its element to the current theme's backgroundColor (all four channels):
// before its first frame and on every theme set from then on, until it is destroyed.
class SetCameraColor : public Component {
public:
    void UpdateColor(const ThemePreset& theme);

protected:
    void Start() override;
};

}  // namespace sevenfold
