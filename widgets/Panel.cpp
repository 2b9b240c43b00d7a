/*
 * Shows and hides an element, with a toggle as the main switch. Awake wires the sources of change:
 * hide buttons, modal closing and pause requests set the toggle, whose change event then calls
 * Show or Hide. Without a toggle, modal closing and pause requests call these directly.
 */
#include "widgets/Panel.hpp"

#include "platform/Engine.hpp"
#include "platform/ModalPanel.hpp"

namespace sevenfold {

void Panel::Awake() {
    if (Toggle* toggle = showToggle.Get()) {
        Listen(toggle->OnValueChanged(), [this](bool value) { OnOptionsToggleClick(value); });
    }
    for (const WeakRef<Button>& hide : hideButtons) {
        if (Button* button = hide.Get()) {
            Listen(button->OnClick(), [this] {
                if (Toggle* toggle = showToggle.Get()) {
                    toggle->SetIsOn(false);
                }
            });
        }
    }
    if (Element* shown = content.Get()) {
        if (ModalPanel* modal = shown->GetComponent<ModalPanel>()) {
            // As a hide button closes it, so that a subclass's Hide runs (the theme panel
            // stores the theme chosen).
            Listen(modal->OnClose(), [this] {
                // A toggle already off would report no change and leave the content as it is, so
                // Hide is then called directly.
                if (Toggle* toggle = showToggle.Get(); toggle != nullptr && toggle->IsOn()) {
                    toggle->SetIsOn(false);
                } else {
                    Hide();
                }
            });
        }
    }
    // Read once here, so setting openOnPauseRequest after Awake has no effect.
    if (openOnPauseRequest && Engine::Exists()) {
        Listen(Engine::Current().PauseRequested(), [this] {
            if (Toggle* toggle = showToggle.Get()) {
                toggle->SetIsOn(true);
            } else {
                Show();
            }
        });
    }
}

void Panel::OnOptionsToggleClick(bool value) {
    if (value) {
        Show();
    } else {
        Hide();
    }
}

void Panel::Show() {
    if (Element* shown = content.Get()) {
        shown->SetActive(true);
    }
}

void Panel::Hide() {
    if (Element* shown = content.Get()) {
        shown->SetActive(false);
    }
}

bool Panel::IsShown() const {
    const Element* shown = content.Get();
    // No flag is kept: the content's own active state is the answer, and a missing content counts
    // as hidden.
    return shown != nullptr && shown->ActiveSelf();
}

}  // namespace sevenfold
