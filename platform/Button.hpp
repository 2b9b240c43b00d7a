#pragma once

#include "platform/ColorRgba.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/PointerEvent.hpp"

namespace sevenfold {

class Graphic;
class Text;

// A push button. A click (press and release on it, no drag) raises OnClick while the button
// is interactable, enabled and active, in the input phase. The graphic on the same element is
// tinted for the pressed and non-interactable states; a press that becomes another's drag (a
// scroll view's) is no longer shown pressed.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IClickCancelHandler {
public:
    static constexpr ColorRgba kPressedTint{0.8f, 0.8f, 0.8f, 1};
    static constexpr ColorRgba kDisabledTint{0.75f, 0.75f, 0.75f, 0.5f};

    Event<>& OnClick() { return onClick_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return pressed_; }
    // The first text label on the button or below it (its caption), or nothing.
    Text* Label();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnClickCancelled(const PointerEvent& event) override { OnPointerUp(event); }

protected:
    void Awake() override { UpdateTint(); }
    void OnDisable() override;

private:
    void UpdateTint();

    Event<> onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace sevenfold
