#pragma once

#include "platform/Component.hpp"
#include "platform/Element.hpp"
#include "platform/Event.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// An on/off switch. A click flips it while interactable; OnValueChanged is raised with the new
// value only when the value really changes (setting the value it already has raises nothing).
// The optional mark element is shown exactly while the toggle is on.
class Toggle : public Component, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Event<bool>& OnValueChanged() { return onValueChanged_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    void SetMark(Element* mark);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override { ShowMark(); }

private:
    void ShowMark();

    Event<bool> onValueChanged_;
    bool isOn_ = false;
    bool interactable_ = true;
    WeakRef<Element> mark_;
};

}  // namespace sevenfold
