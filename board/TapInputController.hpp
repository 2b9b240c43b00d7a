#pragma once

#include "board/InputController.hpp"
#include "platform/PointerEvent.hpp"

namespace sevenfold {

class Element;

// Pointing at one of a row of elements: the children of this controller's element. Press and
// every drag step raise Move with the index (sibling index) of the row element under the
// pointer; release raises Down. A point over no row element (outside the row, or on the gap
// between its elements) raises no Move.
class TapInputController : public InputController,
                           public IPointerDownHandler,
                           public IDragHandler,
                           public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    // The row element under the point: the topmost hit element, or its ancestor, that is a
    // child of this element.
    Element* RowElementUnder(const PointerEvent& event) const;
    void MoveTo(const PointerEvent& event) const;
};

}  // namespace sevenfold
