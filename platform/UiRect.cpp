/*
 * Turns a rectangle's anchors, pivot, size delta, rotation and scale into a size, a local position
 * and a map to world space. The local methods start from the parent's area and share the "In"
 * variants, which take that area as an argument. World queries go through a kept placement
 * instead, which Confirm checks or rebuilds from the root down. Setters for derived values, such
 * as size or world position, work backwards to the stored fields and write them through Assign,
 * which is what makes kept placements stale.
 */
#include "platform/UiRect.hpp"

#include "platform/Element.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {

RectArea UiRect::ParentArea() const {
    if (const Element* parent = owner_->Parent()) {
        return parent->Rect().Placement().area;
    }
    return {{0, 0}, Engine::Current().CanvasSize()};
}

// Anchors 0 to 1 across a parent 800 wide with a size delta of -20 give 780; equal anchors leave
// the size delta alone as the size.
Float2 UiRect::SizeIn(const RectArea& parent) const {
    return Float2::Scale(parent.size, anchorMax_ - anchorMin_) + sizeDelta_;
}

Float2 UiRect::Size() const {
    return SizeIn(ParentArea());
}

void UiRect::SetSize(Float2 size) {
    RectArea parent = ParentArea();
    // SizeIn solved for the size delta: a width of 300 with anchors 0 to 1 in a parent 800 wide
    // stores -500.
    Assign(sizeDelta_, size - Float2::Scale(parent.size, anchorMax_ - anchorMin_));
}

void UiRect::SetSizeAlongAxis(Axis axis, float size) {
    Float2 current = Size();
    if (axis == Axis::Horizontal) {
        current.x = size;
    } else {
        current.y = size;
    }
    SetSize(current);
}

RectArea UiRect::LocalArea() const {
    return AreaIn(ParentArea());
}

// Example on one axis: parent min -400 and size 800, anchors 0.25 and 0.75 give -200 and 200;
// pivot 0 picks -200, and an anchored position of 10 puts the pivot at -190.
Float3 UiRect::LocalPositionIn(const RectArea& parent) const {
    Float2 anchorLow = parent.min + Float2::Scale(parent.size, anchorMin_);
    Float2 anchorHigh = parent.min + Float2::Scale(parent.size, anchorMax_);
    Float2 reference = anchorLow + Float2::Scale(anchorHigh - anchorLow, pivot_);
    return Float3(reference + anchoredPosition_, positionZ_);
}

Float3 UiRect::LocalPosition() const {
    return LocalPositionIn(ParentArea());
}

void UiRect::SetLocalPosition(Float3 position) {
    Float3 current = LocalPosition();
    // The anchor reference doesn't depend on the anchored position, so shifting the latter by the
    // difference moves the pivot by just that much.
    Assign(anchoredPosition_, anchoredPosition_ + (position.XY() - current.XY()));
    Assign(positionZ_, position.z);
}

Affine UiRect::LocalToParentIn(const RectArea& parent) const {
    return Affine::Compose(LocalPositionIn(parent), localRotation_, localScale_);
}

// Asking the parent recurses up to the root, so every ancestor is current before this rectangle
// compares itself with it.
const UiRect::WorldPlacement& UiRect::Confirm() const {
    // The parent's placement first: its area is what this one is placed in.
    const Element* parentElement = owner_->Parent();
    const WorldPlacement* parent = parentElement ? &parentElement->Rect().Placement() : nullptr;
    // Made placements count from 1, so 0 can stand for having no parent.
    const std::uint64_t parentGeneration = parent ? parent->generation : 0;
    const Float2 canvas = parent ? Float2{} : Engine::Current().CanvasSize();
    const bool holds = kept_.generation != 0 && kept_.version == version_ &&
                       kept_.parentGeneration == parentGeneration &&
                       std::memcmp(&kept_.canvas, &canvas, sizeof canvas) == 0;
    if (!holds) {
        const RectArea parentArea = parent ? parent->area : RectArea{{0, 0}, canvas};
        const Affine local = LocalToParentIn(parentArea);
        kept_.world = parent ? parent->world * local : local;
        kept_.area = AreaIn(parentArea);
        // A new number makes each child's stored parent generation differ, so children rebuild
        // when next asked.
        kept_.generation = ++generations_;
        kept_.parentGeneration = parentGeneration;
        kept_.version = version_;
        kept_.canvas = canvas;
    }
    // Also moved on when nothing was rebuilt, so that Placement can return at once until the next
    // change.
    kept_.confirmedAt = changes_;
    return kept_;
}

RectArea UiRect::AreaIn(const RectArea& parent) const {
    const Float2 size = SizeIn(parent);
    return {-Float2::Scale(pivot_, size), size};
}

Affine UiRect::LocalToWorld() const {
    return Placement().world;
}

std::array<Float3, 4> UiRect::WorldCorners() const {
    const WorldPlacement& placed = Placement();
    const Affine& world = placed.world;
    const Float2 lo = placed.area.min;
    const Float2 hi = placed.area.Max();
    return {world.TransformPoint({lo.x, lo.y, 0}), world.TransformPoint({lo.x, hi.y, 0}),
            world.TransformPoint({hi.x, hi.y, 0}), world.TransformPoint({hi.x, lo.y, 0})};
}

Float3 UiRect::WorldPosition() const {
    return LocalToWorld().Translation();
}

void UiRect::SetWorldPosition(Float3 position) {
    Affine parentWorld =
        owner_->Parent() ? owner_->Parent()->Rect().LocalToWorld() : Affine::Identity();
    // Without an inverse the world point has no single local counterpart, and the position stays
    // as it was.
    if (auto inverse = parentWorld.Inverse()) {
        SetLocalPosition(inverse->TransformPoint(position));
    }
}

Quat UiRect::WorldRotation() const {
    Quat rotation = localRotation_;
    // Each ancestor multiplies from the left, so the outermost rotation is applied last.
    for (const Element* e = owner_->Parent(); e; e = e->Parent()) {
        rotation = e->Rect().LocalRotation() * rotation;
    }
    return rotation;
}

Float3 UiRect::LossyScale() const {
    Float3 scale = localScale_;
    for (const Element* e = owner_->Parent(); e; e = e->Parent()) {
        scale = Float3::Scale(scale, e->Rect().LocalScale());
    }
    return scale;
}

bool UiRect::ScreenPointToLocal(Float2 screenPoint, Float2& local) const {
    auto point = LocalToWorld().UnprojectOntoPlane(screenPoint);
    if (!point) {
        return false;
    }
    local = *point;
    return true;
}

bool UiRect::ContainsScreenPoint(Float2 screenPoint) const {
    const WorldPlacement& placed = Placement();
    const RectArea& area = placed.area;
    const auto point = placed.world.UnprojectOntoPlane(screenPoint);
    if (!point) {
        return false;
    }
    const Float2 local = *point;
    Float2 hi = area.Max();
    // Points on all four edges count as inside; a negative width or height puts hi below min, so
    // nothing is contained.
    return local.x >= area.min.x && local.x <= hi.x && local.y >= area.min.y && local.y <= hi.y;
}

}  // namespace sevenfold
