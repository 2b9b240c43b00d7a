/*
 * Turns drags, wheel steps and gliding into one offset and places the content by it in LateUpdate.
 * While a drag lasts, OnDrag moves the offset and Update samples its speed; after the release
 * Update moves the offset by that speed until it fades or reaches an end.
 */
#include "platform/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Element.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

// Below this speed (units per second) a glide ends.
constexpr float kRestingSpeed = 1;

}  // namespace

float ScrollView::MaxOffset() const {
    const Element* moved = content.Get();
    if (!moved) {
        return 0;
    }
    return std::max(0.0f, moved->Rect().Height() - Rect().Height());
}

float ScrollView::Offset() const {
    // Clamped on reading and not written back: a stored 500 reads as 300 while the maximum is 300,
    // and as 500 again once the content has grown.
    return std::clamp(offset_, 0.0f, MaxOffset());
}

void ScrollView::ScrollTo(float offset) {
    // NaN would pass through clamp and stay in offset_, so such a value leaves the offset alone,
    // though a glide still ends.
    if (std::isfinite(offset)) {
        offset_ = std::clamp(offset, 0.0f, MaxOffset());
    }
    velocity_ = 0;
}

float ScrollView::LocalY(Float2 screenPoint) const {
    Float2 local;
    return Rect().ScreenPointToLocal(screenPoint, local) ? local.y : screenPoint.y;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    dragging_ = true;
    velocity_ = 0;
    // Adopts the shown offset, so that a stored value beyond the end does not make the content
    // jump on the first move.
    offset_ = Offset();
    dragStartOffset_ = offset_;
    dragOffsetLastFrame_ = offset_;
    // OnDrag measures from this point: starting at y 100 with offset 50, a pointer at y 130 gives
    // 80.
    dragStartY_ = LocalY(event.position);
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging_) {
        return;
    }
    // The pointer moving up pulls the content up, towards the last rows.
    offset_ =
        std::clamp(dragStartOffset_ + LocalY(event.position) - dragStartY_, 0.0f, MaxOffset());
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) {
        velocity_ = 0;
    }
}

void ScrollView::OnScroll(const PointerEvent& event) {
    if (dragging_) {
        return;
    }
    ScrollTo(Offset() - event.scrollDelta.y * wheelStep);
}

bool ScrollView::IsAnimating() const {
    return !dragging_ && std::abs(velocity_) >= kRestingSpeed;
}

void ScrollView::Update() {
    const float dt = Time::UnscaledDeltaTime();
    if (dragging_) {
        // The drag's speed, smoothed over a few frames so one jittery sample does not fling.
        if (dt > 0) {
            const float speed = (offset_ - dragOffsetLastFrame_) / dt;
            // A frame of 0.02 s moves the velocity a fifth of the way to the new sample; one of
            // 0.1 s or longer takes the sample whole.
            const float blend = std::min(1.0f, dt * 10);
            velocity_ += (speed - velocity_) * blend;
        }
        dragOffsetLastFrame_ = offset_;
        return;
    }
    // Written as a negated comparison because comparisons with NaN are false; a NaN velocity
    // therefore stops here too.
    if (!(std::abs(velocity_) >= kRestingSpeed) || !std::isfinite(velocity_)) {
        velocity_ = 0;
        return;
    }
    const float max = MaxOffset();
    offset_ = std::clamp(Offset() + velocity_ * dt, 0.0f, max);
    // A rate of 1 or more would never slow down: kept below.
    const float rate = std::isfinite(decelerationRate) ? decelerationRate : 0.0f;
    // Raising to the power of dt keeps the slowing independent of the frame rate: at 0.135, two
    // frames of 0.5 s each multiply by about 0.367, which leaves 0.135 after the full second.
    velocity_ *= std::pow(std::clamp(rate, 0.0f, 0.99f), dt);
    if (offset_ <= 0 || offset_ >= max) {
        velocity_ = 0;
    }
}

void ScrollView::LateUpdate() {
    Element* moved = content.Get();
    if (!moved) {
        return;
    }
    UiRect& rect = moved->Rect();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, rect.SizeDelta().y});
    const float shown = Offset();
    rect.SetAnchoredPosition({0, shown});
    // shown_ starts at 0, so a first placement at the top raises nothing.
    if (shown != shown_) {
        shown_ = shown;
        onScrolled_.Raise(shown);
    }
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
}

}  // namespace sevenfold
