/*
 * Moves a figure of bricks under the pointer and back to its resting place. The position set in
 * each Update is the sum of two parts: targetPosition, which jumps at once to the pointer or to
 * rest, and currentOffset, which a tween changes smoothly. Press and release both choose the
 * starting offset so that the sum does not jump. A blocked or empty figure is not moved.
 */
#include "board/FigureController.hpp"

#include <algorithm>
#include <limits>

#include "platform/Element.hpp"
#include "platform/MoveHelper.hpp"
#include "platform/Quat.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

void FigureController::Awake() {
    rect = &Rect();
    // verticalOffset is read here once; a later change to it has no effect on this figure.
    offset = {0, verticalOffset};
    cachedPosition = rect->AnchoredPosition();
    cachedScale = rect->LocalScale();
    targetPosition = cachedPosition;
}

void FigureController::Update() {
    if (HasBricks() && !isBlocked) {
        rect->SetAnchoredPosition(targetPosition + currentOffset);
    }
}

bool FigureController::HasBricks() const {
    return std::any_of(bricks.begin(), bricks.end(),
                       [](const WeakRef<Brick>& brick) { return static_cast<bool>(brick); });
}

void FigureController::OnPointerDown(const PointerEvent& event) {
    if (!HasBricks() || isBlocked) {
        return;
    }
    GetElement().SetAsLastSibling();
    targetPosition = ScreenPointToAnchoredPosition(event.position);
    // Starts the offset at rest minus target, so the figure leaves from where it rests. With rest
    // y 100, target y 300 and an offset of 220, the sum runs from 100 to 520.
    StartRoutine(MoveHelper::DoLerp(cachedPosition - targetPosition, offset,
                                    [this](Float2 value) { currentOffset = value; }));
    StartRoutine(MoveHelper::DoLocalScale(*rect, {1, 1, 1}));
}

void FigureController::OnDrag(const PointerEvent& event) {
    if (!HasBricks() || isBlocked) {
        return;
    }
    targetPosition = ScreenPointToAnchoredPosition(event.position);
}

void FigureController::OnPointerUp(const PointerEvent&) {
    if (isBlocked) {
        return;
    }
    if (HasBricks()) {
        PointerUp.Raise(*this);
    }
    StopAllRoutines();
    // Moves the distance into the offset before the target goes back to rest. Target 300, rest 100
    // and offset 220 give 420, and 100 + 420 is the same 520 as before.
    currentOffset = targetPosition - cachedPosition + currentOffset;
    targetPosition = cachedPosition;
    StartRoutine(
        MoveHelper::DoLerp(currentOffset, {0, 0}, [this](Float2 value) { currentOffset = value; }));
    StartRoutine(MoveHelper::DoLocalScale(*rect, cachedScale));
}

void FigureController::OnPointerClick(const PointerEvent&) {
    if (HasBricks()) {
        PointerClick.Raise(*this);
    }
}

void FigureController::ResetPosition() {
    StopAllRoutines();
    targetPosition = cachedPosition;
    currentOffset = {0, 0};
    rect->SetLocalScale(cachedScale);
    rect->SetAnchoredPosition(cachedPosition);
}

void FigureController::Rotate(float rotation) {
    rect->SetLocalRotation(Quat::FromEuler(0, 0, rotation));
    const Quat upright = Quat::FromEuler(0, 0, -rotation);
    for (const WeakRef<Brick>& brick : bricks) {
        if (brick) {
            brick->Rect().SetLocalRotation(upright);
        }
    }
}

Float2 FigureController::ScreenPointToAnchoredPosition(Float2 screenPoint) const {
    Float2 local{0, 0};
    if (const Element* parent = GetElement().Parent()) {
        parent->Rect().ScreenPointToLocal(screenPoint, local);
    } else {
        local = screenPoint;
    }
    float lowest = std::numeric_limits<float>::max();
    const Quat rotation = rect->LocalRotation();
    // Needs at least one live brick, which both handlers check first. Bricks at x −96 and 96,
    // turned by 90 degrees, lie at y −96 and 96, so the figure is put 96 above the point.
    for (const WeakRef<Brick>& brick : bricks) {
        if (brick) {
            const Float3 turned = rotation.Rotate(Float3(brick->Rect().AnchoredPosition()));
            lowest = std::min(lowest, turned.y);
        }
    }
    return {local.x, local.y - lowest};
}

}  // namespace sevenfold
