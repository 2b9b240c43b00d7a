#include "board/TapInputController.hpp"

#include "platform/DrawList.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {

void TapInputController::OnPointerDown(const PointerEvent& event) {
    MoveTo(event.position);
}

void TapInputController::OnDrag(const PointerEvent& event) {
    MoveTo(event.position);
}

void TapInputController::OnPointerUp(const PointerEvent&) {
    OnDown();
}

Element* TapInputController::RowElementAt(Float2 screenPoint) const {
    Element* row = &GetElement();
    for (Element* e = Engine::Current().BuildDrawList().HitTest(screenPoint); e; e = e->Parent()) {
        if (e->Parent() == row) {
            return e;
        }
    }
    return nullptr;
}

void TapInputController::MoveTo(Float2 screenPoint) const {
    if (Element* element = RowElementAt(screenPoint)) {
        OnMove(element->SiblingIndex());
    }
}

}  // namespace sevenfold
