#pragma once

#include <map>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Float2.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

class DrawList;
class Engine;

enum class PointerAction { Down, Move, Up, Wheel };

// A raw pointer sample from the device (or a test): queued, then routed in the input phase.
struct PointerInput {
    PointerAction action = PointerAction::Move;
    int pointerId = 0;
    Float2 position;
    // Wheel only: the turn in notches (see PointerEvent::scrollDelta).
    Float2 scroll;
};

// Turns raw pointer samples into notifications, per pointer id:
// - Down: hit testing finds the topmost hit element under the pointer (the last drawn graphic
//   that is a raycast target in a layer with a hit-tester). For each kind of notification
//   the receiver is the first component implementing it on that element, else on its nearest
//   ancestor that has one; a hit element with no such handler anywhere above swallows that
//   kind. OnPointerDown goes to its receiver at once.
// - Move while pressed: once the pointer has moved dragThreshold units or more from the press
//   point, the press becomes a drag: OnBeginDrag then OnDrag (same frame), later moves send
//   OnDrag. The drag receiver is the nearest component handling any drag interface. Just
//   before OnBeginDrag, a click receiver that is not the drag receiver gets OnClickCancelled.
// - Up: OnPointerUp to the release receiver found at the press; then, if the press never
//   became a drag and the click receiver found under the release point is the same as at the
//   press, OnPointerClick; then OnEndDrag if dragging.
// - Wheel: OnScroll to the first component handling it on the element under the position or
//   its nearest ancestor; it does not touch a press in progress.
// While a modal panel is open, whatever lies outside the topmost one is not hit
// (Engine::HitTestForInput). Receivers destroyed meanwhile are skipped.
class PointerRouter {
public:
    explicit PointerRouter(float dragThreshold) : dragThreshold_(dragThreshold) {}

    void Handle(const PointerInput& input, Engine& engine);
    float DragThreshold() const { return dragThreshold_; }
    bool IsPressed(int pointerId) const;
    bool AnyPressed() const;

private:
    struct Pointer {
        bool pressed = false;
        bool dragging = false;
        Float2 pressPosition;
        Float2 lastPosition;
        WeakRef<Component> upReceiver;
        WeakRef<Component> clickReceiver;
        WeakRef<Component> dragReceiver;
    };

    void Move(Pointer& pointer, int id, Float2 position);

    float dragThreshold_;
    std::map<int, Pointer> pointers_;
};

}  // namespace sevenfold
