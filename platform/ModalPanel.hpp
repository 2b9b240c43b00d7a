#pragma once

#include <cstdint>

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// A panel shown above the rest of the screen (a pause screen, a purchase panel, a prompt)
// that takes the input while it is open, i.e. while its element is active and the component
// enabled:
// - pointer: a press, release or wheel turn that lands on anything outside the topmost open
//   panel lands on nothing (give the panel a full-screen graphic on a higher layer to show
//   that it covers the screen);
// - keyboard: only components inside the topmost open panel see keys (Keyboard's reads with a
//   reader); the screen below sees none; a text input outside it loses its focus when the
//   panel opens.
// The topmost open panel is the one in the layer of highest sort order, and among panels of
// one order the one opened last.
//
// Escape (in the input phase) goes to the topmost open panel: when it is closable it closes
// (OnClose is raised, then its element is hidden); a panel that is not closable keeps the key
// to itself. With no panel open, Escape raises Engine::PauseRequested, where the game opens
// its pause screen.
class ModalPanel : public Component {
public:
    // Whether Escape closes the panel (a pause screen, a purchase panel). A prompt that must
    // be answered sets it false.
    bool closable = true;
    // The panel's own close control, when it has one: a tap closes the panel as Close does,
    // closable or not. Wired by the panel itself, so it works whoever opened the panel.
    WeakRef<Button> closeButton;

    // Raised when the panel closes through Escape or Close, before its element is hidden.
    Event<>& OnClose() { return onClose_; }
    // Raises OnClose and hides the element.
    void Close();
    bool IsOpen() const { return IsActiveAndEnabled(); }
    // Opening order (internal: the engine orders panels of one layer by it).
    std::uint64_t OpenedAt() const { return openedAt_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Event<> onClose_;
    std::uint64_t openedAt_ = 0;
};

}  // namespace sevenfold
