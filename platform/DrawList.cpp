#include "platform/DrawList.hpp"

#include <algorithm>

#include "platform/AlphaGroup.hpp"
#include "platform/Engine.hpp"
#include "platform/Graphic.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"

namespace sevenfold {
namespace {

template <typename T>
const T* Enabled(const Element& element) {
    unsigned char role = 0;
    if constexpr (std::is_same_v<T, Graphic>) {
        role = Component::kGraphic;
    } else if constexpr (std::is_same_v<T, Layer>) {
        role = Component::kLayer;
    } else if constexpr (std::is_same_v<T, AlphaGroup>) {
        role = Component::kAlphaGroup;
    } else {
        static_assert(std::is_same_v<T, PointerHitTester>);
        role = Component::kHitTester;
    }
    return static_cast<const T*>(DrawList::EnabledWithRole(element, role));
}

}  // namespace

const Component* DrawList::EnabledWithRole(const Element& element, unsigned char role) {
    for (const auto& c : element.Components()) {
        if ((c->DrawRoles() & role) && c->IsAlive() && c->IsActiveAndEnabled()) {
            return c.get();
        }
    }
    return nullptr;
}

void DrawList::Rebuild(const Engine& engine) {
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        buckets_[i].items.clear();
    }
    usedBuckets_ = 0;
    const RectArea screen{{0, 0}, engine.CanvasSize()};
    engine.ForEachRoot(
        [&](const Element& root) { Visit(root, Affine::Identity(), screen, 0, false, false, 1); });

    order_.resize(usedBuckets_);
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        order_[i] = i;
    }
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return buckets_[a].sortOrder < buckets_[b].sortOrder;
    });
    items_.clear();
    for (std::size_t index : order_) {
        const auto& items = buckets_[index].items;
        items_.insert(items_.end(), items.begin(), items.end());
    }
}

std::size_t DrawList::OpenBucket(int sortOrder) {
    if (usedBuckets_ == buckets_.size()) {
        buckets_.emplace_back();
    }
    buckets_[usedBuckets_].sortOrder = sortOrder;
    return usedBuckets_++;
}

void DrawList::Visit(const Element& element, const Affine& parentWorld, const RectArea& parentArea,
                     std::size_t bucket, bool inLayer, bool hitTestable, float alpha) {
    if (!element.IsAlive() || !element.ActiveSelf()) {
        return;
    }
    const UiRect& rect = element.Rect();
    const Affine world = parentWorld * rect.LocalToParentIn(parentArea);
    const Float2 size = rect.SizeIn(parentArea);
    const RectArea area{-Float2::Scale(rect.Pivot(), size), size};

    if (const AlphaGroup* group = Enabled<AlphaGroup>(element)) {
        alpha *= group->Alpha();
    }
    if (const Layer* layer = Enabled<Layer>(element)) {
        hitTestable = Enabled<PointerHitTester>(element) != nullptr;
        if (!inLayer || layer->OverrideSorting()) {
            bucket = OpenBucket(layer->SortOrder());
            inLayer = true;
        }
    }
    if (inLayer) {
        if (const Graphic* graphic = Enabled<Graphic>(element)) {
            DrawItem& item = buckets_[bucket].items.emplace_back();
            item.element = &element;
            item.graphic = graphic;
            item.world = world;
            item.area = area;
            const Float2 lo = area.min;
            const Float2 hi = area.Max();
            item.corners = {
                world.TransformPoint({lo.x, lo.y, 0}), world.TransformPoint({lo.x, hi.y, 0}),
                world.TransformPoint({hi.x, hi.y, 0}), world.TransformPoint({hi.x, lo.y, 0})};
            const ColorRgba color = graphic->Color();
            const ColorRgba tint = graphic->Tint();
            item.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b,
                          color.a * tint.a * alpha};
            item.sortOrder = buckets_[bucket].sortOrder;
            item.hitTestable = hitTestable && graphic->RaycastTarget();
        }
    }
    for (const auto& child : element.Children()) {
        Visit(*child, world, area, bucket, inLayer, hitTestable, alpha);
    }
}

Element* DrawList::HitTest(Float2 screenPoint) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->hitTestable) {
            continue;
        }
        auto local = it->world.UnprojectOntoPlane(screenPoint);
        if (!local) {
            continue;
        }
        const Float2 lo = it->area.min;
        const Float2 hi = it->area.Max();
        if (local->x >= lo.x && local->x <= hi.x && local->y >= lo.y && local->y <= hi.y) {
            return const_cast<Element*>(it->element);
        }
    }
    return nullptr;
}

}  // namespace sevenfold
