#pragma once

#include <vector>

#include "board/Brick.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/Quat.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// The piece beside the board holding the next one or two bricks. Dragged, it lifts off, grows
// to full size and follows the pointer verticalOffset above it; released, it reports the drop
// (PointerUp) and glides back to rest in 0.1 s, shrinking to its rest scale. A tap (press and
// release without a drag) turns it a quarter turn clockwise in 0.15 s while its bricks turn
// back, so their numbers stay upright, and reports PointerClick. The piece never decides
// whether a drop lands: its listener takes the bricks out when they fit.
//
// The piece must be anchored at its parent's pivot (its anchored position is a point of the
// parent's own space). Pointer notifications come in the input phase of a frame; the events
// are raised synchronously from them. Tweens count game time.
class NextBrickController : public Component,
                            public IPointerDownHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
public:
    NextBrickController();

    // UI units above the pointer (parent's +y) at which the dragged piece is held.
    float verticalOffset = 0;
    // The bricks now in the piece, in order, children of the piece positioned from its centre.
    // Every one is a MergedBrick. Filled and emptied by the board.
    std::vector<WeakRef<Brick>> bricks;
    // The numbers of the piece's numbered bricks, in order; numbers is emptied and reused.
    void Numbers(std::vector<int>& numbers) const;

    // Raised on a tap with the piece.
    Event<NextBrickController&> PointerClick;
    // Raised on the release that ends a drag, with the piece; the listener may empty bricks.
    Event<NextBrickController&> PointerUp;

    // While blocked the piece ignores press, drag and release and stays where it is.
    bool IsBlocked() const { return isBlocked; }
    void SetIsBlocked(bool value) { isBlocked = value; }

    // Back to rest at once: position, scale, upright; the piece's tweens stop.
    void ResetPosition();
    // Every brick of the piece upright.
    void ResetBricksRotation();
    // Where the piece is held for a pointer at this screen point: a point of the parent's
    // space, raised so that the lowest brick (in the present orientation) is at the pointer.
    Float2 ScreenPointToAnchoredPosition(Float2 screenPoint) const;
    // Starts a quarter turn.
    void DoRotate();

    bool IsTurning() const { return isAnimating; }
    Float2 RestPosition() const { return cachedPosition; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // The per-frame placement: at targetPosition + currentOffset while holding bricks and not
    // blocked; otherwise the piece stays where it is.
    void FollowTarget();
    void StartOffsetTween(Float2 from, Float2 to);

    Float2 offset;
    Float2 cachedPosition;
    Float3 cachedScale{1, 1, 1};
    Quat cachedRotation;
    Quat bricksCachedRotation;
    Float2 targetPosition;
    Float2 currentOffset;
    bool isAnimating = false;
    bool isRotating = false;
    bool isBlocked = false;
};

}  // namespace sevenfold
