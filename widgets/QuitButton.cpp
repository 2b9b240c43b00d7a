/*
 * Connects the element's button to the platform's quit call.
 */
#include "widgets/QuitButton.hpp"

#include "platform/Button.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

void QuitButton::OnEnable() {
    // Enabling can happen repeatedly; the listener must be added only once.
    if (wired) {
        return;
    }
    wired = true;
    if (Button* button = GetComponent<Button>()) {
        Listen(button->OnClick(), [this] { OnClick(); });
    }
}

void QuitButton::OnClick() {
    Services::App().Quit();
}

}  // namespace sevenfold
