/*
 * Connects the element's button to the platform's URL opener, once, however often the component is
 * enabled.
 */
#include "widgets/OpenUrlButton.hpp"

#include "platform/Button.hpp"
#include "platform/Log.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

void OpenUrlButton::OnEnable() {
    // Otherwise each further enabling would add a listener, and one tap would open the address
    // several times.
    if (wired) {
        return;
    }
    wired = true;
    if (Button* button = GetComponent<Button>()) {
        Listen(button->OnClick(), [this] { OnClick(); });
    }
}

void OpenUrlButton::OnClick() {
    if (url.empty()) {
        Log::Warning(GetElement().Name() + ": no address to open");
        return;
    }
    Services::App().OpenUrl(url);
}

}  // namespace sevenfold
