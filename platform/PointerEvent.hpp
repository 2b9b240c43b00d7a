#pragma once

#include "platform/Float2.hpp"

namespace sevenfold {

class Element;

// One pointer notification. Positions are screen points (origin bottom-left, y up, canvas
// units).
struct PointerEvent {
    int pointerId = 0;
    Float2 position;
    // Movement since the previous notification of this pointer.
    Float2 delta;
    // Where the current press began.
    Float2 pressPosition;
    // Wheel turns (OnScroll only), in notches: y > 0 turned away from the user (towards the
    // top of a list), x > 0 to the right. Fractions come from precise wheels and touchpads.
    Float2 scrollDelta;

    // The topmost hit-testable element under the pointer now (hit tested on demand), or
    // nothing.
    Element* ElementUnderPointer() const;
};

// Optional handler interfaces for components. Each notification goes to the first component
// implementing its interface on the hit element or, failing that, on its nearest ancestor (see
// PointerRouter for the full rules). All are called in the input phase of a frame.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// The press will not become a click: it became a drag that another component (a scroll view
// above a row's button) takes. Sent to the click receiver when the drag begins.
class IClickCancelHandler {
public:
    virtual ~IClickCancelHandler() = default;
    virtual void OnClickCancelled(const PointerEvent& event) = 0;
};

// The mouse wheel turned over the element (pressed or not).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace sevenfold
