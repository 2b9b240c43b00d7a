/*
 * Reports the panel's opening and closing to the engine and closes it on request.
 */
#include "platform/ModalPanel.hpp"

#include "platform/Engine.hpp"

namespace sevenfold {

void ModalPanel::Close() {
    if (!IsOpen()) {
        return;
    }
    // A listener of OnClose may destroy the panel, so its element is touched afterwards only if it
    // still exists.
    WeakRef<ModalPanel> self = this;
    onClose_.Raise();
    if (self) {
        GetElement().SetActive(false);
    }
}

void ModalPanel::Awake() {
    if (Button* button = closeButton.Get()) {
        Listen(button->OnClick(), [this] { Close(); });
    }
}

void ModalPanel::OnEnable() {
    openedAt_ = Engine::Current().PanelOpened(*this);
}

void ModalPanel::OnDisable() {
    Engine::Current().PanelClosed(*this);
}

}  // namespace sevenfold
