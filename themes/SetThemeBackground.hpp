#pragma once

#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

struct ThemePreset;

// Gives a background image the current theme's picture (backgroundSprite) and tint
// (backgroundColor, all four channels): before its first frame and on every theme set from
// then on, also while hidden, until it is destroyed.
class SetThemeBackground : public Component {
public:
    // The image recoloured; when left empty, the image of this element, looked up at start.
    WeakRef<Image> image;

    void UpdateColor(const ThemePreset& theme);

protected:
    void Start() override;
};

}  // namespace sevenfold
