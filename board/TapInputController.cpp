/*
 * Translates the pointer's position into the index of a row element, then raises Down on release.
 */
#include "board/TapInputController.hpp"

#include "platform/Element.hpp"

namespace sevenfold {

void TapInputController::OnPointerDown(const PointerEvent& event) {
    MoveTo(event);
}

void TapInputController::OnDrag(const PointerEvent& event) {
    MoveTo(event);
}

void TapInputController::OnPointerUp(const PointerEvent&) {
    OnDown();
}

Element* TapInputController::RowElementUnder(const PointerEvent& event) const {
    const Element* row = &GetElement();
    // Climbs from the hit element, so a hit on something nested resolves to its row element. A hit
    // on the row itself finds none.
    for (Element* e = event.ElementUnderPointer(); e; e = e->Parent()) {
        if (e->Parent() == row) {
            return e;
        }
    }
    return nullptr;
}

void TapInputController::MoveTo(const PointerEvent& event) const {
    if (Element* element = RowElementUnder(event)) {
        OnMove(element->SiblingIndex());
    }
}

}  // namespace sevenfold
