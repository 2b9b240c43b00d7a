/*
 * Turns clicks and setter calls into one stored value, and reapplies it to the mark whenever the
 * value or the mark is set.
 */
#include "platform/Toggle.hpp"

namespace sevenfold {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(value);
    // Raised last, so a listener that reads IsOn() gets the new value.
    onValueChanged_.Raise(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowMark();
}

void Toggle::SetMark(Element* mark) {
    mark_ = mark;
    ShowMark();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable_ && IsActiveAndEnabled()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::ShowMark() {
    if (Element* mark = mark_.Get()) {
        mark->SetActive(isOn_);
    }
}

}  // namespace sevenfold
