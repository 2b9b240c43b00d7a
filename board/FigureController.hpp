#pragma once

#include <vector>

#include "board/Brick.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

class UiRect;

// A draggable figure of bricks: pressed, it lifts off and follows the pointer, held
// verticalOffset above it; released, it reports the drop (PointerUp) and glides back to where
// it rests. It turns only when told to (Rotate). The pointer handlers run in the input phase;
// the figure takes the held position in Update; the glides are 0.1 s tweens of game time
// started on the figure.
//
// The rest position and scale are the anchored position and scale at Awake. Destroyed bricks
// no longer count as bricks of the figure.
class FigureController : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler {
public:
    // Height above the pointer, in the parent's UI units, at which the figure is held.
    float verticalOffset = 0;
    // The figure's bricks, children of its element, in order.
    std::vector<WeakRef<Brick>> bricks;

    // Raised on release while the figure holds bricks, before it starts gliding back.
    Event<FigureController&> PointerUp;
    // Raised on a click (press and release without a drag) while the figure holds bricks.
    Event<FigureController&> PointerClick;

    // A blocked figure ignores press, drag and release and is not moved each frame.
    bool IsBlocked() const { return isBlocked; }
    void SetIsBlocked(bool blocked) { isBlocked = blocked; }

    // Back to rest at once: the figure's tweens stop, position and scale are the rest ones.
    void ResetPosition();
    // Turns the figure to an absolute angle (degrees, counter-clockwise) at once, and each
    // brick the other way, so the bricks stay upright.
    void Rotate(float rotation);
    // The anchored position that puts the lowest brick's centre (as the figure is turned now)
    // on the screen point, in the parent's space.
    Float2 ScreenPointToAnchoredPosition(Float2 screenPoint) const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool HasBricks() const;

    UiRect* rect = nullptr;
    Float2 offset;
    Float2 cachedPosition;
    Float3 cachedScale{1, 1, 1};
    bool isBlocked = false;
    // The holding point under the pointer; the rest position when not held.
    Float2 targetPosition;
    // Added to targetPosition; animated by the lift and glide tweens.
    Float2 currentOffset;
};

}  // namespace sevenfold
