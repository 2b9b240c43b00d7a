#include "platform/DrawList.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Graphic.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"

namespace sevenfold {
namespace {

struct Bucket {
    int sortOrder = 0;
    std::vector<DrawItem> items;
};

class Builder {
public:
    explicit Builder(Float2 canvasSize) : screen_{{0, 0}, canvasSize} {}

    void VisitRoot(const Element& root) {
        Visit(root, Affine::Identity(), screen_, nullptr, false);
    }

    std::vector<DrawItem> Finish() {
        std::stable_sort(buckets_.begin(), buckets_.end(), [](const Bucket& a, const Bucket& b) {
            return a.sortOrder < b.sortOrder;
        });
        std::vector<DrawItem> items;
        for (auto& bucket : buckets_) {
            items.insert(items.end(), bucket.items.begin(), bucket.items.end());
        }
        return items;
    }

private:
    template <typename T>
    static const T* Enabled(const Element& element) {
        for (const auto& c : element.Components()) {
            if (c->IsAlive() && c->IsActiveAndEnabled()) {
                if (auto* typed = dynamic_cast<const T*>(c.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    void Visit(const Element& element, const Affine& parentWorld, const RectArea& parentArea,
               std::size_t* bucketIndex, bool hitTestable) {
        if (!element.IsAlive() || !element.ActiveSelf()) {
            return;
        }
        const UiRect& rect = element.Rect();
        Affine world = parentWorld * rect.LocalToParentIn(parentArea);
        Float2 size = rect.SizeIn(parentArea);
        RectArea area{-Float2::Scale(rect.Pivot(), size), size};

        std::size_t ownBucket = 0;
        if (const Layer* layer = Enabled<Layer>(element)) {
            hitTestable = Enabled<PointerHitTester>(element) != nullptr;
            if (!bucketIndex || layer->OverrideSorting()) {
                buckets_.push_back({layer->SortOrder(), {}});
                ownBucket = buckets_.size() - 1;
                bucketIndex = &ownBucket;
            }
        }
        if (bucketIndex) {
            if (const Graphic* graphic = Enabled<Graphic>(element)) {
                DrawItem item;
                item.element = &element;
                item.graphic = graphic;
                item.world = world;
                item.area = area;
                Float2 lo = area.min;
                Float2 hi = area.Max();
                item.corners = {
                    world.TransformPoint({lo.x, lo.y, 0}), world.TransformPoint({lo.x, hi.y, 0}),
                    world.TransformPoint({hi.x, hi.y, 0}), world.TransformPoint({hi.x, lo.y, 0})};
                item.color = graphic->Color();
                item.sortOrder = buckets_[*bucketIndex].sortOrder;
                item.hitTestable = hitTestable && graphic->RaycastTarget();
                buckets_[*bucketIndex].items.push_back(item);
            }
        }
        for (const auto& child : element.Children()) {
            Visit(*child, world, area, bucketIndex, hitTestable);
        }
    }

    RectArea screen_;
    std::vector<Bucket> buckets_;
};

}  // namespace

DrawList DrawList::Build(const Engine& engine) {
    Builder builder(engine.CanvasSize());
    engine.ForEachRoot([&](const Element& root) { builder.VisitRoot(root); });
    DrawList list;
    list.items_ = builder.Finish();
    return list;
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
        Float2 lo = it->area.min;
        Float2 hi = it->area.Max();
        if (local->x >= lo.x && local->x <= hi.x && local->y >= lo.y && local->y <= hi.y) {
            return const_cast<Element*>(it->element);
        }
    }
    return nullptr;
}

}  // namespace sevenfold
