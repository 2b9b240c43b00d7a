#pragma once

#include "platform/ColorRgba.hpp"
#include "platform/Component.hpp"

namespace sevenfold {

// Something drawn in the element's rectangle (the base of images and text labels). Only
// elements with a graphic are drawn and hit: a graphic that is a raycast target takes pointer
// input (and hides whatever lies below it, as a full-screen blocker does); one that is not
// lets the pointer pass through.
class Graphic : public Component {
public:
    ColorRgba Color() const { return color_; }
    void SetColor(ColorRgba color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) {
        if (raycastTarget_ != value) {
            raycastTarget_ = value;
            StructureChanged();
        }
    }
    // A multiplier on the colour set by controls for their states (a pressed or disabled
    // button); the drawn colour is colour × tint × the alpha of enclosing AlphaGroups.
    ColorRgba Tint() const { return tint_; }
    void SetTint(ColorRgba tint) { tint_ = tint; }

private:
    ColorRgba color_ = ColorRgba::White();
    ColorRgba tint_ = ColorRgba::White();
    bool raycastTarget_ = true;
};

}  // namespace sevenfold
