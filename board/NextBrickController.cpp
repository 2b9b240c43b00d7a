#include "board/NextBrickController.hpp"

#include <cassert>
#include <limits>

#include "board/MergedBrick.hpp"
#include "platform/ComponentCast.hpp"
#include "platform/Element.hpp"
#include "platform/MoveHelper.hpp"

namespace sevenfold {

void NextBrickController::Numbers(std::vector<int>& numbers) const {
    numbers.clear();
    for (const auto& brick : bricks) {
        if (const auto* numbered = ComponentCast<NumberedBrick>(brick.Get())) {
            numbers.push_back(numbered->Number());
        }
    }
}

NextBrickController::NextBrickController() {
    PointerClick.Subscribe([](NextBrickController&) {});
    PointerUp.Subscribe([](NextBrickController&) {});
}

void NextBrickController::Awake() {
    offset = {0, verticalOffset};
    cachedPosition = Rect().AnchoredPosition();
    cachedRotation = Rect().LocalRotation();
    cachedScale = Rect().LocalScale();
    bricksCachedRotation = Quat::Identity();
    targetPosition = cachedPosition;
}

void NextBrickController::Update() {
    FollowTarget();
}

void NextBrickController::FollowTarget() {
    if (!bricks.empty() && !isBlocked) {
        Rect().SetAnchoredPosition(targetPosition + currentOffset);
    }
}

void NextBrickController::StartOffsetTween(Float2 from, Float2 to) {
    // Routines step after Update: placing the piece at each step keeps the shown position at
    // targetPosition + currentOffset in that same frame.
    StartRoutine(MoveHelper::DoLerp(from, to, [this](Float2 value) {
        currentOffset = value;
        FollowTarget();
    }));
}

void NextBrickController::OnPointerDown(const PointerEvent&) {
    if (!isBlocked) {
        isRotating = true;
    }
}

void NextBrickController::OnBeginDrag(const PointerEvent& event) {
    if (isBlocked) {
        return;
    }
    isRotating = false;
    // An empty piece has no brick to hold at the pointer: its hold point stays where it is (the
    // rest place), so a piece dealt while this drag goes on appears in reach instead of at the
    // near-infinite point the empty hold would give.
    if (!bricks.empty()) {
        targetPosition = ScreenPointToAnchoredPosition(event.position);
    }
    StartOffsetTween(cachedPosition - targetPosition, offset);
    StartRoutine(MoveHelper::DoLocalScale(Rect(), {1, 1, 1}));
}

void NextBrickController::OnDrag(const PointerEvent& event) {
    if (bricks.empty() || isBlocked) {
        return;
    }
    targetPosition = ScreenPointToAnchoredPosition(event.position);
}

void NextBrickController::OnPointerUp(const PointerEvent&) {
    if (isBlocked) {
        return;
    }
    if (!bricks.empty()) {
        if (isRotating) {
            if (isAnimating) {
                return;
            }
            DoRotate();
            PointerClick.Raise(*this);
            return;
        }
        PointerUp.Raise(*this);
    }
    StopAllRoutines();
    if (isAnimating) {
        // A turn cut short by this drag: the piece takes the turn's end, as its bricks do.
        Rect().SetLocalRotation(cachedRotation);
        isAnimating = false;
    }
    currentOffset = targetPosition + currentOffset - cachedPosition;
    targetPosition = cachedPosition;
    StartOffsetTween(currentOffset, {0, 0});
    StartRoutine(MoveHelper::DoLocalScale(Rect(), cachedScale));
    isRotating = false;
}

void NextBrickController::OnPointerClick(const PointerEvent&) {
    if (!bricks.empty()) {
        PointerClick.Raise(*this);
    }
}

Float2 NextBrickController::ScreenPointToAnchoredPosition(Float2 screenPoint) const {
    Float2 local = screenPoint;
    if (const Element* parent = GetElement().Parent()) {
        local = {0, 0};
        parent->Rect().ScreenPointToLocal(screenPoint, local);
    }
    float lowest = std::numeric_limits<float>::max();
    const Quat rotation = Rect().LocalRotation();
    for (const auto& brick : bricks) {
        if (const Brick* b = brick.Get()) {
            const Float2 p = b->Rect().AnchoredPosition();
            lowest = std::min(lowest, rotation.Rotate({p.x, p.y, 0}).y);
        }
    }
    return {local.x, local.y - lowest};
}

void NextBrickController::DoRotate() {
    assert(!bricks.empty());
    isAnimating = true;
    const Float3 e = Rect().LocalEulerAngles();
    cachedRotation = Quat::FromEuler(e.x, e.y, e.z - 90);
    if (const Brick* first = bricks.front().Get()) {
        const Float3 f = first->Rect().LocalEulerAngles();
        bricksCachedRotation = Quat::FromEuler(f.x, f.y, f.z + 90);
    }
    for (const auto& brick : bricks) {
        auto* merged = ComponentCast<MergedBrick>(brick.Get());
        assert(merged != nullptr || !brick);
        if (merged != nullptr) {
            merged->DoRotate(bricksCachedRotation, nullptr);
        }
    }
    StartRoutine(MoveHelper::DoRotation(Rect(), cachedRotation, [this] {
        isAnimating = false;
        isRotating = false;
    }));
}

void NextBrickController::ResetPosition() {
    StopAllRoutines();
    // A turn stopped here never completes; cleared so that the piece turns again.
    isAnimating = false;
    cachedRotation = Quat::Identity();
    Rect().SetAnchoredPosition(cachedPosition);
    Rect().SetLocalScale(cachedScale);
    Rect().SetLocalRotation(Quat::Identity());
}

void NextBrickController::ResetBricksRotation() {
    for (const auto& brick : bricks) {
        if (Brick* b = brick.Get()) {
            // A turn still running on the brick would turn it again after this.
            if (auto* merged = ComponentCast<MergedBrick>(b)) {
                merged->StopRotation();
            }
            b->Rect().SetLocalRotation(Quat::Identity());
        }
    }
}

}  // namespace sevenfold
