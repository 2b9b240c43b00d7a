#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Image.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// A clickable cell view: the empty cells of the board, and the base of numbered bricks. It
// reports clicks to whoever subscribed (the board, for boosters).
class Brick : public Component, public IPointerClickHandler {
public:
    // Raised with the brick on a click (input phase of the frame), in subscription order.
    Event<Brick&> PointerClick;

    // The brick's body; its colour is the brick colour.
    WeakRef<Image> sprite;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace sevenfold
