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

}  // namespace

Element* TreeHitTest::Find(const Engine& engine, Float2 screenPoint) {
    if (builtAt_ != engine.StructureStamp()) {
        Rebuild(engine);
    }
    const RectArea screen{{0, 0}, engine.CanvasSize()};
    if (screen.size != screen_.size) {
        // Every root is placed in the canvas.
        Forget();
        screen_ = screen;
    }
    if (++call_ == 0) {
        // After 2^32 calls: no stamp left from an earlier one may look current.
        for (Placement& placement : placements_) {
            placement.checkedIn = 0;
            placement.clippedIn = 0;
        }
        call_ = 1;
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
            Visit(*root, -1, Inherited{});
        }
    }

    // A node index names another element now: nothing kept holds.
    Forget();
    if (placements_.size() < nodes_.size()) {
        placements_.resize(nodes_.size());
    }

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

void TreeHitTest::Forget() {
    if (++epoch_ == 0) {
        // After 2^32 times: no placement left from an earlier epoch may look current.
        placements_.assign(placements_.size(), Placement{});
        epoch_ = 1;
    }
}

std::size_t TreeHitTest::OpenBucket(int sortOrder) {
    if (usedBuckets_ == buckets_.size()) {
        buckets_.emplace_back();
    }
    buckets_[usedBuckets_].sortOrder = sortOrder;
    return usedBuckets_++;
}

void TreeHitTest::Visit(const Element& element, std::int32_t parent, Inherited inherited) {
    if (!element.IsAlive() || !element.ActiveSelf()) {
        return;
    }
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodes_.push_back({&element, parent, inherited.mask, -1});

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
    if (inherited.hitTestable && inherited.inLayer && (roles & Component::kGraphic)) {
        const auto* graphic =
            static_cast<const Graphic*>(EnabledWith(element, Component::kGraphic));
        if (graphic && graphic->RaycastTarget()) {
            buckets_[inherited.bucket].graphics.push_back(index);
        }
    }
    if ((roles & Component::kRectMask) && EnabledWith(element, Component::kRectMask) != nullptr) {
        Node& node = nodes_.back();
        node.outerMask = inherited.mask;
        node.mask = index;
        inherited.mask = index;
    }
    for (const auto& child : element.Children()) {
        Visit(*child, index, inherited);
    }
}

const TreeHitTest::Placement& TreeHitTest::Placed(std::int32_t index) {
    Placement& placement = placements_[static_cast<std::size_t>(index)];
    if (placement.checkedIn == call_) {
        return placement;
    }
    placement.checkedIn = call_;
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    const Placement* parent = node.parent >= 0 ? &Placed(node.parent) : nullptr;
    const std::uint64_t parentGeneration = parent ? parent->generation : 0;
    const UiRect& rect = node.element->Rect();
    if (placement.epoch == epoch_ && placement.rectVersion == rect.Version() &&
        placement.parentGeneration == parentGeneration) {
        return placement;
    }
    const RectArea& parentArea = parent ? parent->area : screen_;
    const Affine local = rect.LocalToParentIn(parentArea);
    placement.world = parent ? parent->world * local : Affine::Identity() * local;
    placement.area = rect.AreaIn(parentArea);
    placement.epoch = epoch_;
    placement.rectVersion = rect.Version();
    placement.parentGeneration = parentGeneration;
    placement.generation = ++generations_;
    return placement;
}

const RectArea& TreeHitTest::ClipOf(std::int32_t mask) {
    Placement& placement = placements_[static_cast<std::size_t>(mask)];
    if (placement.clippedIn == call_) {
        return placement.clip;
    }
    placement.clippedIn = call_;
    Placed(mask);
    const std::int32_t outer = nodes_[static_cast<std::size_t>(mask)].outerMask;
    const RectArea* outerClip = outer >= 0 ? &ClipOf(outer) : nullptr;
    const std::uint64_t outerGeneration =
        outer >= 0 ? placements_[static_cast<std::size_t>(outer)].clipGeneration : 0;
    if (placement.clipGeneration != 0 && placement.clipFrom == placement.generation &&
        placement.clipOuter == outerGeneration) {
        return placement.clip;
    }
    const RectArea bounds =
        screen_boxes::BoundsOf(screen_boxes::CornersOf(placement.world, placement.area));
    placement.clip = outerClip ? screen_boxes::Overlap(*outerClip, bounds) : bounds;
    placement.clipFrom = placement.generation;
    placement.clipOuter = outerGeneration;
    placement.clipGeneration = ++generations_;
    return placement.clip;
}

bool TreeHitTest::Takes(std::int32_t index, Float2 screenPoint) {
    // The clip that applies to an element is that of the nearest mask strictly above it.
    const Node& own = nodes_[static_cast<std::size_t>(index)];
    const std::int32_t mask = own.mask == index ? own.outerMask : own.mask;
    const RectArea* clip = nullptr;
    if (mask >= 0) {
        clip = &ClipOf(mask);
        if (!screen_boxes::Contains(*clip, screenPoint)) {
            return false;
        }
    }
    const Placement& node = Placed(index);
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
