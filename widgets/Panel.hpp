#pragma once

#include <vector>

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Toggle.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// A panel shown and hidden through a toggle: turning `showToggle` on shows `content`, turning it
// off hides it, and every button of `hideButtons` turns the toggle off. A toggle already off
// reports no change, so a second tap of a hide button does nothing. Subclasses replace Show,
// Hide and the wiring done at creation (Awake).
class Panel : public Component {
public:
    // Editor values.
    WeakRef<Toggle> showToggle;
    std::vector<WeakRef<Button>> hideButtons;
    // The element shown and hidden. When it is a modal panel closed by Escape, the panel
    // closes as through a hide button: the toggle turns off (or, with none on, Hide runs).
    WeakRef<Element> content;
    // Opens when the engine asks for the pause screen (Escape with no modal panel open).
    bool openOnPauseRequest = false;

    // Show when value is true, Hide when false.
    void OnOptionsToggleClick(bool value);
    virtual void Show();
    virtual void Hide();
    bool IsShown() const;

protected:
    // Wires the toggle and the hide buttons.
    void Awake() override;
};

}  // namespace sevenfold
