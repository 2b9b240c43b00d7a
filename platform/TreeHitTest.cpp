#include "platform/TreeHitTest.hpp"

#include <algorithm>
#include <atomic>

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

// The place of a root in tree order (the screen's roots, then the kept ones), or -1 for an
// element in neither list.
std::ptrdiff_t RootPlace(const Engine& engine, const Element& root) {
    std::ptrdiff_t place = 0;
    for (const Element::List* roots : {&engine.ActiveScreen().Roots(), &engine.KeptRoots()}) {
        for (const auto& listed : *roots) {
            if (listed.get() == &root) {
                return place;
            }
            ++place;
        }
    }
    return -1;
}

// Beyond this many places changed between two hit tests, the whole pass is cheaper.
constexpr std::size_t kMaxPlaces = 16;

}  // namespace

Element* TreeHitTest::Find(const Engine& engine, Float2 screenPoint) {
    Update(engine);
    // From the top: the highest sort order first, equal orders the last in tree order first,
    // and in each layer the last drawn graphic first.
    for (auto bucket = order_.rbegin(); bucket != order_.rend(); ++bucket) {
        const std::vector<std::int32_t>& graphics =
            buckets_[static_cast<std::size_t>(*bucket)].graphics;
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            if (Takes(*it, screenPoint)) {
                return const_cast<Element*>(nodes_[static_cast<std::size_t>(*it)].element);
            }
        }
    }
    return nullptr;
}

void TreeHitTest::NoteChangedEverywhere() {
    whole_ = true;
    places_.clear();
}

void TreeHitTest::NoteChangedAtElement(const Element& element) {
    const Element* last = places_.empty() ? nullptr : places_.back();
    for (const Element* e = &element; e; e = e->Parent()) {
        // What is being destroyed is dropped whole by NoteDestroyed.
        if (!e->IsAlive() || e->IsDestroying()) {
            return;
        }
        // Already to be passed over (as when a copy of a template is filled in).
        if (e == last) {
            return;
        }
    }
    if (places_.size() == kMaxPlaces) {
        NoteChangedEverywhere();
        return;
    }
    places_.push_back(&element);
}

void TreeHitTest::NoteDestroyed(const Element& element) {
    if (whole_) {
        return;
    }
    // A root goes with a screen, or much of one: the whole pass is cheaper.
    if (!element.Parent()) {
        NoteChangedEverywhere();
        return;
    }
    std::erase_if(places_, [&](const Element* place) { return place->IsInside(element); });
    Forget(element);
}

void TreeHitTest::Update(const Engine& engine) {
    if (whole_) {
        Rebuild(engine);
        return;
    }
    if (places_.empty()) {
        return;
    }
    // Everything stale goes first, so that each subtree is placed among current entries only.
    for (const Element* place : places_) {
        Forget(*place);
    }
    // A place inside another is passed over with it.
    std::sort(places_.begin(), places_.end());
    places_.erase(std::unique(places_.begin(), places_.end()), places_.end());
    for (const Element* place : places_) {
        bool covered = false;
        for (const Element* e = place->Parent(); e && !covered; e = e->Parent()) {
            covered = std::binary_search(places_.begin(), places_.end(), e);
        }
        if (!covered && !Redo(engine, *place)) {
            Rebuild(engine);
            return;
        }
    }
    places_.clear();
    if (bucketsChanged_) {
        SortBuckets(engine);
    }
}

void TreeHitTest::Rebuild(const Engine& engine) {
    whole_ = false;
    places_.clear();
    nodes_.clear();
    freeNodes_.clear();
    clips_.clear();
    // The elements' notes of the last pass no longer count.
    pass_ = NewPass();
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        buckets_[i].graphics.clear();
        buckets_[i].open = false;
    }
    usedBuckets_ = 0;
    closedBuckets_ = 0;
    for (const Element::List* roots : {&engine.ActiveScreen().Roots(), &engine.KeptRoots()}) {
        for (const auto& root : *roots) {
            if (!Skipped(*root)) {
                Visit(*root, Inherited{});
            }
        }
    }

    SortBuckets(engine);
}

inline const Layer* TreeHitTest::StartedLayer(const Element& element, unsigned char roles,
                                              Inherited& inherited) {
    if (!(roles & Component::kLayer)) {
        return nullptr;
    }
    const auto* layer = static_cast<const Layer*>(EnabledWith(element, Component::kLayer));
    if (layer == nullptr) {
        return nullptr;
    }
    inherited.hitTestable = EnabledWith(element, Component::kHitTester) != nullptr;
    return !inherited.inLayer || layer->OverrideSorting() ? layer : nullptr;
}

bool TreeHitTest::Redo(const Engine& engine, const Element& element) {
    // The chain from the element up: all of it shown and under a listed root, or the subtree
    // counts for nothing (its old entries are gone already).
    chainA_.clear();
    for (const Element* e = &element; e; e = e->Parent()) {
        if (Skipped(*e)) {
            return true;
        }
        chainA_.push_back(e);
    }
    if (RootPlace(engine, *chainA_.back()) < 0) {
        return true;
    }
    // What the element inherits, as Visit would have handed it down.
    Inherited inherited;
    for (std::size_t i = chainA_.size() - 1; i > 0; --i) {
        const Element& above = *chainA_[i];
        const unsigned char roles = above.RolesPresent();
        if (StartedLayer(above, roles, inherited)) {
            inherited.bucket = -1;
            for (std::size_t b = 0; b < usedBuckets_ && inherited.bucket < 0; ++b) {
                if (buckets_[b].open && buckets_[b].owner == &above) {
                    inherited.bucket = static_cast<std::int32_t>(b);
                }
            }
            if (inherited.bucket < 0) {
                return false;
            }
            inherited.inLayer = true;
        }
        if ((roles & Component::kRectMask) && EnabledWith(above, Component::kRectMask)) {
            inherited.mask = NodeOf(above);
            if (inherited.mask < 0) {
                return false;
            }
        }
    }
    const auto bucket = static_cast<std::size_t>(inherited.bucket);
    const std::size_t before = inherited.inLayer ? buckets_[bucket].graphics.size() : 0;
    Visit(element, inherited);
    if (inherited.inLayer) {
        // The subtree's graphics in the layer it inherits were added last: they go before the
        // first graphic that comes after it in tree order.
        std::vector<std::int32_t>& graphics = buckets_[bucket].graphics;
        const auto old = graphics.begin() + static_cast<std::ptrdiff_t>(before);
        const auto drawnBefore = [&](std::int32_t n) {
            return Before(engine, *nodes_[static_cast<std::size_t>(n)].element, element);
        };
        // Mostly the subtree comes last (just made, or moved to the end of its parent).
        if (old != graphics.end() && old != graphics.begin() && !drawnBefore(*(old - 1))) {
            std::rotate(std::partition_point(graphics.begin(), old, drawnBefore), old,
                        graphics.end());
        }
    }
    return true;
}

void TreeHitTest::Forget(const Element& element) {
    // Hidden parts too: what was shown at the last pass may be hidden now.
    const std::int32_t node = NodeOf(element);
    if (node >= 0) {
        Node& dropped = nodes_[static_cast<std::size_t>(node)];
        if (dropped.bucket >= 0) {
            std::vector<std::int32_t>& graphics =
                buckets_[static_cast<std::size_t>(dropped.bucket)].graphics;
            // Gone already when the layer it is listed in was dropped above.
            const auto listed = std::find(graphics.begin(), graphics.end(), node);
            if (listed != graphics.end()) {
                graphics.erase(listed);
            }
        }
        dropped = Node{};
        freeNodes_.push_back(node);
        element.hitTestPass_ = 0;
    }
    if (element.RolesPresent() & Component::kLayer) {
        for (std::size_t b = 0; b < usedBuckets_; ++b) {
            Bucket& bucket = buckets_[b];
            if (bucket.open && bucket.owner == &element) {
                bucket.open = false;
                bucket.owner = nullptr;
                bucket.graphics.clear();
                ++closedBuckets_;
                bucketsChanged_ = true;
            }
        }
    }
    for (const auto& child : element.Children()) {
        Forget(*child);
    }
}

std::uint64_t TreeHitTest::NewPass() {
    static std::atomic<std::uint64_t> passes{0};
    return ++passes;
}

std::int32_t TreeHitTest::NodeOf(const Element& element) const {
    return element.hitTestPass_ == pass_ ? element.hitTestNode_ : -1;
}

std::int32_t TreeHitTest::OpenBucket(int sortOrder, const Element& owner) {
    std::size_t slot = usedBuckets_;
    if (closedBuckets_ > 0) {
        for (slot = 0; buckets_[slot].open; ++slot) {
        }
        --closedBuckets_;
    } else if (usedBuckets_++ == buckets_.size()) {
        buckets_.emplace_back();
    }
    Bucket& bucket = buckets_[slot];
    bucket.sortOrder = sortOrder;
    bucket.owner = &owner;
    bucket.open = true;
    bucketsChanged_ = true;
    return static_cast<std::int32_t>(slot);
}

std::int32_t TreeHitTest::NewNode(const Node& node) {
    std::int32_t index = 0;
    if (freeNodes_.empty()) {
        index = static_cast<std::int32_t>(nodes_.size());
        nodes_.push_back(node);
        clips_.emplace_back();
    } else {
        index = freeNodes_.back();
        freeNodes_.pop_back();
        nodes_[static_cast<std::size_t>(index)] = node;
        // Another mask's clip, if any.
        clips_[static_cast<std::size_t>(index)] = Clip{};
    }
    node.element->hitTestPass_ = pass_;
    node.element->hitTestNode_ = index;
    return index;
}

void TreeHitTest::SortBuckets(const Engine& engine) {
    order_.clear();
    for (std::size_t b = 0; b < usedBuckets_; ++b) {
        if (!buckets_[b].open) {
            continue;
        }
        const Bucket& bucket = buckets_[b];
        order_.push_back(static_cast<std::int32_t>(b));
        std::size_t j = order_.size() - 1;
        for (; j > 0; --j) {
            const Bucket& lower = buckets_[static_cast<std::size_t>(order_[j - 1])];
            if (lower.sortOrder < bucket.sortOrder ||
                (lower.sortOrder == bucket.sortOrder &&
                 Before(engine, *lower.owner, *bucket.owner))) {
                break;
            }
            order_[j] = order_[j - 1];
        }
        order_[j] = static_cast<std::int32_t>(b);
    }
    bucketsChanged_ = false;
}

bool TreeHitTest::Before(const Engine& engine, const Element& a, const Element& b) {
    chainA_.clear();
    chainB_.clear();
    for (const Element* e = &a; e; e = e->Parent()) {
        chainA_.push_back(e);
    }
    for (const Element* e = &b; e; e = e->Parent()) {
        chainB_.push_back(e);
    }
    // Down from the roots to where the chains part.
    std::size_t ia = chainA_.size();
    std::size_t ib = chainB_.size();
    if (chainA_[ia - 1] != chainB_[ib - 1]) {
        return RootPlace(engine, *chainA_[ia - 1]) < RootPlace(engine, *chainB_[ib - 1]);
    }
    for (--ia, --ib; ia > 0 && ib > 0 && chainA_[ia - 1] == chainB_[ib - 1]; --ia, --ib) {
    }
    if (ia == 0 || ib == 0) {
        // One holds the other: the parent comes first.
        return ia == 0 && ib > 0;
    }
    const Element* first = chainA_[ia - 1];
    const Element* second = chainB_[ib - 1];
    // From the back: what is placed anew is mostly added last.
    const Element::List& siblings = chainA_[ia]->Children();
    for (auto child = siblings.rbegin(); child != siblings.rend(); ++child) {
        if (child->get() == second) {
            return true;
        }
        if (child->get() == first) {
            return false;
        }
    }
    return false;
}

void TreeHitTest::Visit(const Element& element, const Inherited& above) {
    Inherited inherited = above;
    // The same decisions as DrawList::Visit, in the same order.
    const unsigned char roles = element.RolesPresent();
    if (const Layer* layer = StartedLayer(element, roles, inherited)) {
        inherited.bucket = OpenBucket(layer->SortOrder(), element);
        inherited.inLayer = true;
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
        const std::int32_t index =
            NewNode({&element, inherited.mask, -1, hitTestable ? inherited.bucket : -1});
        if (hitTestable) {
            buckets_[static_cast<std::size_t>(inherited.bucket)].graphics.push_back(index);
        }
        if (masks) {
            Node& node = nodes_[static_cast<std::size_t>(index)];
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
