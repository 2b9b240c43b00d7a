/*
 * Turns horizontal drags into Left and Right moves, and a release without any move into a swipe or
 * Down.
 */
#include "board/PointerInputController.hpp"

namespace sevenfold {

void PointerInputController::OnPointerDown(const PointerEvent& event) {
    isMoved = false;
    lastMoveCallback = event.position;
}

void PointerInputController::OnDrag(const PointerEvent& event) {
    const float offset = event.position.x - lastMoveCallback.x;
    if (offset >= moveThreshold) {
        OnRight();
    } else if (offset <= -moveThreshold) {
        OnLeft();
    } else {
        return;
    }
    isMoved = true;
    // With a threshold of 80, a press at 100 dragged to 185 raises Right; the next needs 265. One
    // long jump still raises one move.
    lastMoveCallback = event.position;
}

void PointerInputController::OnPointerUp(const PointerEvent& event) {
    if (isMoved) {
        return;
    }
    const float offset = event.position.x - event.pressPosition.x;
    if (offset > swipeThreshold) {
        OnRight();
    } else if (offset < -swipeThreshold) {
        OnLeft();
    } else {
        OnDown();
    }
}

}  // namespace sevenfold
