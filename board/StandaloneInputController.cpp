/*
 * Polls the arrow keys once a frame with independent checks, so Left and Right pressed together
 * both raise events.
 */
#include "board/StandaloneInputController.hpp"

#include "platform/Keyboard.hpp"

namespace sevenfold {

void StandaloneInputController::Update() {
    if (Keyboard::GetKeyDown(Key::LeftArrow)) {
        OnLeft();
    }
    if (Keyboard::GetKeyDown(Key::RightArrow)) {
        OnRight();
    }
    if (Keyboard::GetKeyDown(Key::DownArrow)) {
        OnDown();
    }
}

}  // namespace sevenfold
