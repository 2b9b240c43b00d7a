#pragma once

#include "board/InputController.hpp"
#include "platform/Float2.hpp"
#include "platform/PointerEvent.hpp"

namespace sevenfold {

// Swipes and taps on its element. While dragging, every moveThreshold units travelled along x
// since the press (or since the last move raised) raise one Right or Left. A gesture that
// raised no move is judged on release by its whole x offset: beyond swipeThreshold a Right or
// Left, otherwise Down. An offset of exactly a threshold counts as a move while dragging but
// not as a swipe on release.
//
// The release handler plays the role of a click: the router withholds the click once a press
// has become a drag, and every swipe is a drag.
class PointerInputController : public InputController,
                               public IPointerDownHandler,
                               public IDragHandler,
                               public IPointerUpHandler {
public:
    // Screen units along x.
    float swipeThreshold = 20;
    float moveThreshold = 80;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    // Where the press began, or where the last move was raised.
    Float2 lastMoveCallback;
    // A move was raised since the press.
    bool isMoved = false;
};

}  // namespace sevenfold
