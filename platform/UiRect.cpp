#include "platform/UiRect.hpp"

#include <vector>

#include "platform/Element.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {

RectArea UiRect::ParentArea() const {
    if (const Element* parent = owner_->Parent()) {
        return parent->Rect().LocalArea();
    }
    return {{0, 0}, Engine::Current().CanvasSize()};
}

Float2 UiRect::SizeIn(const RectArea& parent) const {
    return Float2::Scale(parent.size, anchorMax_ - anchorMin_) + sizeDelta_;
}

Float2 UiRect::Size() const {
    return SizeIn(ParentArea());
}

void UiRect::SetSize(Float2 size) {
    RectArea parent = ParentArea();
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
    Float2 size = Size();
    return {-Float2::Scale(pivot_, size), size};
}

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
    Assign(anchoredPosition_, anchoredPosition_ + (position.XY() - current.XY()));
    Assign(positionZ_, position.z);
}

Affine UiRect::LocalToParentIn(const RectArea& parent) const {
    return Affine::Compose(LocalPositionIn(parent), localRotation_, localScale_);
}

Affine UiRect::LocalToParent() const {
    return LocalToParentIn(ParentArea());
}

UiRect::WorldPlacement UiRect::PlaceInWorld() const {
    // Screens are shallow; a deeper chain than the inline room spills to the heap.
    constexpr std::size_t kInline = 32;
    std::array<const UiRect*, kInline> inlineChain;
    std::vector<const UiRect*> deepChain;
    std::size_t depth = 0;
    for (const Element* e = owner_; e != nullptr; e = e->Parent(), ++depth) {
        if (depth < kInline) {
            inlineChain[depth] = &e->Rect();
        } else {
            if (deepChain.empty()) {
                deepChain.assign(inlineChain.begin(), inlineChain.end());
            }
            deepChain.push_back(&e->Rect());
        }
    }
    const UiRect* const* chain = deepChain.empty() ? inlineChain.data() : deepChain.data();

    // The same products in the same order as composing upwards: (root · a) · b …
    WorldPlacement placed{Affine::Identity(), {{0, 0}, Engine::Current().CanvasSize()}};
    for (std::size_t i = depth; i-- > 0;) {
        const UiRect& rect = *chain[i];
        const Affine local = rect.LocalToParentIn(placed.area);
        placed.world = i + 1 == depth ? local : placed.world * local;
        const Float2 size = rect.SizeIn(placed.area);
        placed.area = {-Float2::Scale(rect.pivot_, size), size};
    }
    return placed;
}

Affine UiRect::LocalToWorld() const {
    return PlaceInWorld().world;
}

std::array<Float3, 4> UiRect::WorldCorners() const {
    const auto [world, area] = PlaceInWorld();
    Float2 lo = area.min;
    Float2 hi = area.Max();
    return {world.TransformPoint({lo.x, lo.y, 0}), world.TransformPoint({lo.x, hi.y, 0}),
            world.TransformPoint({hi.x, hi.y, 0}), world.TransformPoint({hi.x, lo.y, 0})};
}

Float3 UiRect::WorldPosition() const {
    return LocalToWorld().Translation();
}

void UiRect::SetWorldPosition(Float3 position) {
    Affine parentWorld =
        owner_->Parent() ? owner_->Parent()->Rect().LocalToWorld() : Affine::Identity();
    if (auto inverse = parentWorld.Inverse()) {
        SetLocalPosition(inverse->TransformPoint(position));
    }
}

Quat UiRect::WorldRotation() const {
    Quat rotation = localRotation_;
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
    const auto [world, area] = PlaceInWorld();
    const auto point = world.UnprojectOntoPlane(screenPoint);
    if (!point) {
        return false;
    }
    const Float2 local = *point;
    Float2 hi = area.Max();
    return local.x >= area.min.x && local.x <= hi.x && local.y >= area.min.y && local.y <= hi.y;
}

}  // namespace sevenfold
