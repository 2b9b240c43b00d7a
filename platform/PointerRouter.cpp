#include "platform/PointerRouter.hpp"

#include "platform/DrawList.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {
namespace {

template <typename Handler>
Component* FindReceiver(Element* hit) {
    for (Element* e = hit; e; e = e->Parent()) {
        for (const auto& c : e->Components()) {
            if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) {
                return c.get();
            }
        }
    }
    return nullptr;
}

Component* FindDragReceiver(Element* hit) {
    for (Element* e = hit; e; e = e->Parent()) {
        for (const auto& c : e->Components()) {
            Component* component = c.get();
            if (component->IsAlive() && component->IsActiveAndEnabled() &&
                (dynamic_cast<IBeginDragHandler*>(component) ||
                 dynamic_cast<IDragHandler*>(component) ||
                 dynamic_cast<IEndDragHandler*>(component))) {
                return component;
            }
        }
    }
    return nullptr;
}

template <typename Handler>
Handler* Live(const WeakRef<Component>& receiver) {
    Component* component = receiver.Get();
    return component ? dynamic_cast<Handler*>(component) : nullptr;
}

}  // namespace

Element* PointerEvent::ElementUnderPointer() const {
    return Engine::Current().BuildDrawList().HitTest(position);
}

bool PointerRouter::IsPressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

bool PointerRouter::AnyPressed() const {
    for (const auto& [id, pointer] : pointers_) {
        if (pointer.pressed) {
            return true;
        }
    }
    return false;
}

void PointerRouter::Handle(const PointerInput& input, Engine& engine) {
    Pointer& pointer = pointers_[input.pointerId];
    switch (input.action) {
        case PointerAction::Down: {
            if (pointer.pressed) {
                return;
            }
            Element* hit = engine.HitTestForInput(input.position);
            WeakRef<Element> hitRef = hit;
            engine.PointerPressed().Raise(hit);
            hit = hitRef.Get();
            pointer = Pointer{};
            pointer.pressed = true;
            pointer.pressPosition = input.position;
            pointer.lastPosition = input.position;
            Component* down = FindReceiver<IPointerDownHandler>(hit);
            pointer.upReceiver = FindReceiver<IPointerUpHandler>(hit);
            pointer.clickReceiver = FindReceiver<IPointerClickHandler>(hit);
            pointer.dragReceiver = FindDragReceiver(hit);
            if (down) {
                PointerEvent event{input.pointerId, input.position, {}, input.position, {}};
                dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(event);
            }
            return;
        }
        case PointerAction::Move:
            if (pointer.pressed) {
                Move(pointer, input.pointerId, input.position);
            } else {
                pointer.lastPosition = input.position;
            }
            return;
        case PointerAction::Up: {
            if (!pointer.pressed) {
                return;
            }
            if (!(input.position == pointer.lastPosition)) {
                Move(pointer, input.pointerId, input.position);
            }
            Pointer released = pointer;
            pointer = Pointer{};
            pointer.lastPosition = input.position;
            PointerEvent event{input.pointerId, input.position, {}, released.pressPosition, {}};
            if (auto* up = Live<IPointerUpHandler>(released.upReceiver)) {
                up->OnPointerUp(event);
            }
            if (!released.dragging && released.clickReceiver) {
                Element* hit = engine.HitTestForInput(input.position);
                Component* under = FindReceiver<IPointerClickHandler>(hit);
                auto* click = Live<IPointerClickHandler>(released.clickReceiver);
                if (click && under == released.clickReceiver.Get()) {
                    click->OnPointerClick(event);
                }
            }
            if (released.dragging) {
                if (auto* end = Live<IEndDragHandler>(released.dragReceiver)) {
                    end->OnEndDrag(event);
                }
            }
            return;
        }
        case PointerAction::Wheel: {
            Component* receiver =
                FindReceiver<IScrollHandler>(engine.HitTestForInput(input.position));
            if (receiver) {
                PointerEvent event{
                    input.pointerId, input.position, {}, input.position, input.scroll};
                dynamic_cast<IScrollHandler*>(receiver)->OnScroll(event);
            }
            return;
        }
    }
}

void PointerRouter::Move(Pointer& pointer, int id, Float2 position) {
    PointerEvent event{id, position, position - pointer.lastPosition, pointer.pressPosition, {}};
    pointer.lastPosition = position;
    if (!pointer.dragging) {
        if ((position - pointer.pressPosition).Length() < dragThreshold_) {
            return;
        }
        pointer.dragging = true;
        if (pointer.clickReceiver.Get() != pointer.dragReceiver.Get()) {
            if (auto* cancel = Live<IClickCancelHandler>(pointer.clickReceiver)) {
                cancel->OnClickCancelled(event);
            }
        }
        if (auto* begin = Live<IBeginDragHandler>(pointer.dragReceiver)) {
            begin->OnBeginDrag(event);
        }
    }
    if (auto* drag = Live<IDragHandler>(pointer.dragReceiver)) {
        drag->OnDrag(event);
    }
}

}  // namespace sevenfold
