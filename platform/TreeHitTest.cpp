#include "platform/TreeHitTest.hpp"

#include "platform/Engine.hpp"
#include "platform/Graphic.hpp"
#include "platform/Layer.hpp"
#include "platform/ScreenBoxes.hpp"

namespace sevenfold {
namespace {

// DrawList::EnabledWithRole, here where it can be inlined into the pass.
inline const Component* EnabledWith(const Element& element, unsigned char role) {
    for (const auto& c : element.Components()) {
        if ((c->DrawRoles() & role) && c->IsAlive() && c->IsActiveAndEnabled()) {
            return c.get();
        }
    }
    return nullptr;
}

// Counts for nothing, nor does anything below it (most hidden elements are leaves of a shown
// one, so this is asked before the call).
inline bool Skipped(const Element& element) {
    return !element.IsAlive() || !element.ActiveSelf();
}

}  // namespace

Element* TreeHitTest::Find(const Engine& engine, Float2 screenPoint) {
    if (builtAt_ != engine.StructureStamp()) {
        Rebuild(engine);
    }
    // From the top: the highest sort order first, equal orders the last opened first, and in
    // each layer the last drawn graphic first.
    for (auto bucket = order_.rbegin(); bucket != order_.rend(); ++bucket) {
        const std::vector<std::int32_t>& graphics = buckets_[*bucket].graphics;
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            if (Takes(*it, screenPoint)) {
                return const_cast<Element*>(nodes_[static_cast<std::size_t>(*it)].element);
            }
        }
    }
    return nullptr;
}

void TreeHitTest::Rebuild(const Engine& engine) {
    builtAt_ = engine.StructureStamp();
    nodes_.clear();
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        buckets_[i].graphics.clear();
    }
    usedBuckets_ = 0;
    for (const Element::List* roots : {&engine.ActiveScreen().Roots(), &engine.KeptRoots()}) {
        for (const auto& root : *roots) {
            if (!Skipped(*root)) {
                Visit(*root, Inherited{});
            }
        }
    }

    // A node index names another element now: no kept clip holds.
    clips_.assign(nodes_.size(), Clip{});

    // Layers are few: a stable insertion sort, which needs no buffer (stable_sort allocates).
    order_.resize(usedBuckets_);
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        std::size_t j = i;
        for (; j > 0 && buckets_[order_[j - 1]].sortOrder > buckets_[i].sortOrder; --j) {
            order_[j] = order_[j - 1];
        }
        order_[j] = i;
    }
}

std::uint32_t TreeHitTest::OpenBucket(int sortOrder) {
    if (usedBuckets_ == buckets_.size()) {
        buckets_.emplace_back();
    }
    buckets_[usedBuckets_].sortOrder = sortOrder;
    return static_cast<std::uint32_t>(usedBuckets_++);
}

void TreeHitTest::Visit(const Element& element, const Inherited& above) {
    Inherited inherited = above;
    // The same decisions as DrawList::Visit, in the same order.
    const unsigned char roles = element.RolesPresent();
    if (roles & Component::kLayer) {
        if (const auto* layer =
                static_cast<const Layer*>(EnabledWith(element, Component::kLayer))) {
            inherited.hitTestable = EnabledWith(element, Component::kHitTester) != nullptr;
            if (!inherited.inLayer || layer->OverrideSorting()) {
                inherited.bucket = OpenBucket(layer->SortOrder());
                inherited.inLayer = true;
            }
        }
    }
    bool hitTestable = false;
    if (inherited.hitTestable && inherited.inLayer && (roles & Component::kGraphic)) {
        const auto* graphic =
            static_cast<const Graphic*>(EnabledWith(element, Component::kGraphic));
        hitTestable = graphic && graphic->RaycastTarget();
    }
    const bool masks =
        (roles & Component::kRectMask) && EnabledWith(element, Component::kRectMask) != nullptr;
    // Only graphics and masks are noted: nothing else is asked for by a hit test.
    if (hitTestable || masks) {
        const auto index = static_cast<std::int32_t>(nodes_.size());
        nodes_.push_back({&element, inherited.mask, -1});
        if (hitTestable) {
            buckets_[inherited.bucket].graphics.push_back(index);
        }
        if (masks) {
            Node& node = nodes_.back();
            node.outerMask = inherited.mask;
            node.mask = index;
            inherited.mask = index;
        }
    }
    for (const auto& child : element.Children()) {
        if (!Skipped(*child)) {
            Visit(*child, inherited);
        }
    }
}

const TreeHitTest::Clip& TreeHitTest::ClipOf(std::int32_t mask) {
    Clip& clip = clips_[static_cast<std::size_t>(mask)];
    const Node& node = nodes_[static_cast<std::size_t>(mask)];
    const UiRect::WorldPlacement& placement = node.element->Rect().Placement();
    const Clip* outer = node.outerMask >= 0 ? &ClipOf(node.outerMask) : nullptr;
    const std::uint64_t outerGeneration = outer ? outer->generation : 0;
    if (clip.generation != 0 && clip.from == placement.generation &&
        clip.outer == outerGeneration) {
        return clip;
    }
    const RectArea bounds =
        screen_boxes::BoundsOf(screen_boxes::CornersOf(placement.world, placement.area));
    clip.box = outer ? screen_boxes::Overlap(outer->box, bounds) : bounds;
    clip.from = placement.generation;
    clip.outer = outerGeneration;
    clip.generation = ++clipGenerations_;
    return clip;
}

bool TreeHitTest::Takes(std::int32_t index, Float2 screenPoint) {
    // The clip that applies to an element is that of the nearest mask strictly above it.
    const Node& own = nodes_[static_cast<std::size_t>(index)];
    const std::int32_t mask = own.mask == index ? own.outerMask : own.mask;
    const RectArea* clip = nullptr;
    if (mask >= 0) {
        clip = &ClipOf(mask).box;
        if (!screen_boxes::Contains(*clip, screenPoint)) {
            return false;
        }
    }
    const UiRect::WorldPlacement& node = own.element->Rect().Placement();
    if (!screen_boxes::Hits(node.world, node.area, screenPoint)) {
        return false;
    }
    // A graphic wholly clipped away is not drawn, so not hit either (it can touch the clip's
    // edge, where the point may lie).
    return !clip ||
           screen_boxes::Overlaps(
               screen_boxes::BoundsOf(screen_boxes::CornersOf(node.world, node.area)), *clip);
}

}  // namespace sevenfold
