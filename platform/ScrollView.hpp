#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// A vertical scroll view. Its element is the viewport (give it a RectMask to clip the rows and
// a raycast graphic, possibly fully transparent, so that drags between rows reach it); content
// is the element that moves, usually a child holding the rows with a VerticalLayoutGroup whose
// fitContent sets its height.
//
// The content is stretched across the viewport's width with its top edge at the viewport's
// top edge moved up by the offset: 0 shows the first rows, MaxOffset() (content height minus
// viewport height, never below 0) the last. The view stops at both ends.
// - Dragging: a drag that begins on the view or on a row in it (a row's button only takes
//   the click, not the drag) moves the content with the pointer; since the press became a
//   drag its click is cancelled, while a short tap still clicks the row. On release the content
//   glides on with the drag's speed when inertia is set, slowing by decelerationRate, on real
//   time (a paused game still scrolls).
// - The mouse wheel scrolls wheelStep per notch (turned away from the user: towards the top).
// - The offset is kept while the rows are rebuilt (shown at most MaxOffset() while the content
//   is shorter, and back where it was when it grows again); ScrollTo or ResetPosition move it.
// The content is placed in the late-update phase, after its layout.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    WeakRef<Element> content;
    // Canvas units per wheel notch.
    float wheelStep = 120;
    bool inertia = true;
    // The fraction of the gliding speed left after one second (0 … 0.99).
    float decelerationRate = 0.135f;

    // The offset shown (0 … MaxOffset()), in the viewport's units.
    float Offset() const;
    float MaxOffset() const;
    void ScrollTo(float offset);
    // Back to the first rows, stopping any glide.
    void ResetPosition() { ScrollTo(0); }
    bool IsDragging() const { return dragging_; }
    // Units per second of the glide (positive: towards the last rows).
    float Velocity() const { return velocity_; }
    // Raised in the late-update phase of a frame in which the shown offset changed.
    Event<float>& OnScrolled() { return onScrolled_; }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    bool IsAnimating() const override;

protected:
    void Awake() override { LateUpdate(); }
    void Update() override;
    bool WantsLateUpdate() const override { return true; }
    void LateUpdate() override;
    void OnDisable() override;

private:
    // The pointer's height in the viewport's own space.
    float LocalY(Float2 screenPoint) const;

    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    float dragStartOffset_ = 0;
    float dragStartY_ = 0;
    float dragOffsetLastFrame_ = 0;
    float shown_ = 0;
    Event<float> onScrolled_;
};

}  // namespace sevenfold
