/*
 * Keeps the pressed and interactable flags and repaints the element's first graphic from them
 * after each change. Pointer events and disabling drive the pressed flag; a click raises the event
 * without looking at it.
 */
#include "platform/Button.hpp"

#include "platform/Element.hpp"
#include "platform/Graphic.hpp"
#include "platform/Text.hpp"

namespace sevenfold {

void Button::SetInteractable(bool interactable) {
    // Set every frame by some owners: nothing to redo when it does not change.
    if (interactable == interactable_) {
        return;
    }
    interactable_ = interactable;
    if (!interactable_) {
        // Dropped here so that a button made interactable again does not come back looking
        // pressed.
        pressed_ = false;
    }
    UpdateTint();
}

Text* Button::Label() {
    return GetElement().GetComponentInChildren<Text>(true);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (interactable_) {
        pressed_ = true;
        UpdateTint();
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (interactable_ && IsActiveAndEnabled()) {
        onClick_.Raise();
    }
}

void Button::OnDisable() {
    pressed_ = false;
    UpdateTint();
}

void Button::UpdateTint() {
    if (Graphic* graphic = GetElement().FirstGraphic()) {
        // Not interactable wins over pressed; white is the resting tint.
        graphic->SetTint(!interactable_ ? kDisabledTint
                                        : (pressed_ ? kPressedTint : ColorRgba::White()));
    }
}

}  // namespace sevenfold
