/*
 * Routes pointer samples to component handlers and keeps one press record per pointer id. A Down
 * sample picks the release, click and drag receivers and stores them as weak references; later
 * Move and Up samples go to those stored receivers, whatever then lies under the pointer. Searches
 * compare role bits, and only the component found is cast to its handler interface. Handlers may
 * change the screen tree, so a stored receiver is resolved again right before each call.
 */
#include "platform/PointerRouter.hpp"

#include "platform/ComponentCast.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {
namespace {

// The first live, enabled component on the element or its nearest ancestor with one of the
// roles (Component::PointerRoles, known since it was attached: no cast while searching).
Component* FindWithRole(Element* hit, unsigned char roles) {
    for (Element* e = hit; e; e = e->Parent()) {
        for (const auto& c : e->Components()) {
            // One shared bit is enough, so a mask of several roles finds a component that has at
            // least one of them. The bit test comes first because it rules out most components
            // cheaply.
            if ((c->PointerRoles() & roles) != 0 && c->IsAlive() && c->IsActiveAndEnabled()) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// Zero means that no role is assigned; the static_asserts below turn a handler type without its
// own specialisation into a compile error, where a zero mask would silently match nothing.
template <typename Handler>
constexpr unsigned char kRoleOf = 0;
template <>
constexpr unsigned char kRoleOf<IPointerDownHandler> = Component::kPointerDown;
template <>
constexpr unsigned char kRoleOf<IPointerUpHandler> = Component::kPointerUp;
template <>
constexpr unsigned char kRoleOf<IPointerClickHandler> = Component::kPointerClick;
template <>
constexpr unsigned char kRoleOf<IBeginDragHandler> = Component::kBeginDrag;
template <>
constexpr unsigned char kRoleOf<IDragHandler> = Component::kDrag;
template <>
constexpr unsigned char kRoleOf<IEndDragHandler> = Component::kEndDrag;
template <>
constexpr unsigned char kRoleOf<IScrollHandler> = Component::kScroll;
template <>
constexpr unsigned char kRoleOf<IClickCancelHandler> = Component::kClickCancel;

template <typename Handler>
Component* FindReceiver(Element* hit) {
    static_assert(kRoleOf<Handler> != 0, "a pointer handler interface needs a role of its own");
    return FindWithRole(hit, kRoleOf<Handler>);
}

// One component takes the whole drag, even if it handles only some of the three steps; the steps
// it lacks are skipped by Live and not passed to an ancestor.
Component* FindDragReceiver(Element* hit) {
    return FindWithRole(hit, Component::kBeginDrag | Component::kDrag | Component::kEndDrag);
}

// Resolves a stored receiver for one kind of call, giving null when it is gone or lacks that role.
// Unlike FindWithRole it does not ask whether the component is enabled, so one disabled during a
// press still gets its release and drag calls.
template <typename Handler>
Handler* Live(const WeakRef<Component>& receiver) {
    static_assert(kRoleOf<Handler> != 0, "a pointer handler interface needs a role of its own");
    Component* component = receiver.Get();
    return component && (component->PointerRoles() & kRoleOf<Handler>) != 0
               ? ComponentCast<Handler>(component)
               : nullptr;
}

}  // namespace

Element* PointerEvent::ElementUnderPointer() const {
    return Engine::Current().HitTest(position);
}

bool PointerRouter::IsPressed(int pointerId) const {
    // Looks up with find because operator[] would add a record for an unknown id.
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
            // A second Down for a held pointer is dropped, which keeps the first press's receivers
            // and start point.
            if (pointer.pressed) {
                return;
            }
            Element* hit = engine.HitTestForInput(input.position);
            // Listeners of PointerPressed may destroy the hit element, so it is held weakly across
            // the call. If it is gone, the searches below start from null and find nothing, but
            // the press is still recorded.
            WeakRef<Element> hitRef = hit;
            engine.PointerPressed().Raise(hit);
            hit = hitRef.Get();
            pointer = Pointer{};
            pointer.pressed = true;
            pointer.pressPosition = input.position;
            pointer.lastPosition = input.position;
            // All receivers are chosen before OnPointerDown runs, so changes that handler makes to
            // the tree do not affect who gets the rest of the press.
            Component* down = FindReceiver<IPointerDownHandler>(hit);
            pointer.upReceiver = FindReceiver<IPointerUpHandler>(hit);
            pointer.clickReceiver = FindReceiver<IPointerClickHandler>(hit);
            pointer.dragReceiver = FindDragReceiver(hit);
            if (down) {
                PointerEvent event{input.pointerId, input.position, {}, input.position, {}};
                ComponentCast<IPointerDownHandler>(down)->OnPointerDown(event);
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
            // A release at a new position counts as a move first. With a threshold of 10, a press
            // at (0, 0) released at (12, 0) begins a drag here, so no click follows.
            if (!(input.position == pointer.lastPosition)) {
                Move(pointer, input.pointerId, input.position);
            }
            // The record is copied and cleared before any handler runs, so IsPressed already
            // answers false inside OnPointerUp.
            Pointer released = pointer;
            pointer = Pointer{};
            pointer.lastPosition = input.position;
            PointerEvent event{input.pointerId, input.position, {}, released.pressPosition, {}};
            if (auto* up = Live<IPointerUpHandler>(released.upReceiver)) {
                up->OnPointerUp(event);
            }
            if (!released.dragging && released.clickReceiver) {
                // The hit test runs after OnPointerUp and so sees any change that handler made.
                Element* hit = engine.HitTestForInput(input.position);
                Component* under = FindReceiver<IPointerClickHandler>(hit);
                auto* click = Live<IPointerClickHandler>(released.clickReceiver);
                // The check on click also covers a destroyed receiver, where both sides of the
                // comparison could be null.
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
                ComponentCast<IScrollHandler>(receiver)->OnScroll(event);
            }
            return;
        }
    }
}

void PointerRouter::Move(Pointer& pointer, int id, Float2 position) {
    // The delta counts from the last sample, not from the press. With a threshold of 10, moves
    // from x = 0 to 6 and then 11 start the drag with a delta of 5.
    PointerEvent event{id, position, position - pointer.lastPosition, pointer.pressPosition, {}};
    pointer.lastPosition = position;
    if (!pointer.dragging) {
        if ((position - pointer.pressPosition).Length() < dragThreshold_) {
            return;
        }
        // Set even when there is no drag receiver, so moving this far always rules out the click.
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
    // Resolved afresh because OnBeginDrag may have destroyed the receiver; on the first drag step
    // it gets the same event as OnBeginDrag.
    if (auto* drag = Live<IDragHandler>(pointer.dragReceiver)) {
        drag->OnDrag(event);
    }
}

}  // namespace sevenfold
