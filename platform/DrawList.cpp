/*
 * Flattens the element trees into one list of draw items in painting order and finds the topmost
 * element under a point. Rebuild walks each root with Visit, which carries the transform, area,
 * alpha, clip and layer state down and puts graphics into one bucket per sorting layer. The
 * buckets are then ordered by sort order and joined into items_. HitTest reads that list
 * backwards, so it answers for the tree as it stood at the last Rebuild.
 */
#include "platform/DrawList.hpp"

#include <algorithm>

#include "platform/AlphaGroup.hpp"
#include "platform/Engine.hpp"
#include "platform/Graphic.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"
#include "platform/RectMask.hpp"
#include "platform/ScreenBoxes.hpp"

namespace sevenfold {
namespace {

using screen_boxes::BoundsOf;
using screen_boxes::CornersOf;
using screen_boxes::Overlap;
using screen_boxes::Overlaps;

// Turns the wanted type into its role bit and finds the first enabled component with it. The
// static_cast is unchecked, so a component may report a role bit only if it really is of that
// type.
template <typename T>
const T* Enabled(const Element& element) {
    unsigned char role = 0;
    if constexpr (std::is_same_v<T, Graphic>) {
        role = Component::kGraphic;
    } else if constexpr (std::is_same_v<T, Layer>) {
        role = Component::kLayer;
    } else if constexpr (std::is_same_v<T, AlphaGroup>) {
        role = Component::kAlphaGroup;
    } else if constexpr (std::is_same_v<T, RectMask>) {
        role = Component::kRectMask;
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
    // Buckets are emptied but kept, so their storage serves the next rebuild; usedBuckets_ says
    // how many are in use.
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        buckets_[i].items.clear();
    }
    usedBuckets_ = 0;
    clips_.clear();
    const RectArea screen{{0, 0}, engine.CanvasSize()};
    engine.ForEachRoot(
        [&](const Element& root) { Visit(root, Affine::Identity(), screen, Inherited{}); });

    order_.resize(usedBuckets_);
    for (std::size_t i = 0; i < usedBuckets_; ++i) {
        order_[i] = i;
    }
    // The sort must be stable so that layers of equal order keep the order in which the walk
    // opened them: sort orders 5, 0, 5 give buckets 1, 0, 2.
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
    // Callers keep the index, not a reference, because a later bucket may make the storage grow.
    return usedBuckets_++;
}

// The inherited state is passed by value, so what an element changes reaches its descendants but
// not its siblings.
void DrawList::Visit(const Element& element, const Affine& parentWorld, const RectArea& parentArea,
                     Inherited inherited) {
    if (!element.IsAlive() || !element.ActiveSelf()) {
        return;
    }
    const UiRect& rect = element.Rect();
    const Affine world = parentWorld * rect.LocalToParentIn(parentArea);
    const RectArea area = rect.AreaIn(parentArea);
    const unsigned char roles = element.RolesPresent();

    if (roles & Component::kAlphaGroup) {
        if (const AlphaGroup* group = Enabled<AlphaGroup>(element)) {
            // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
            inherited.alpha *= group->Alpha();
        }
    }
    if (roles & Component::kLayer) {
        if (const Layer* layer = Enabled<Layer>(element)) {
            // Each enabled layer decides hit testing anew for its subtree, by its own hit tester,
            // even when it stays in the outer layer's bucket.
            inherited.hitTestable = Enabled<PointerHitTester>(element) != nullptr;
            if (!inherited.inLayer || layer->OverrideSorting()) {
                inherited.bucket = OpenBucket(layer->SortOrder());
                inherited.inLayer = true;
            }
        }
    }
    // A graphic with no enabled layer at or above it is not drawn.
    const Graphic* graphic =
        inherited.inLayer && (roles & Component::kGraphic) ? Enabled<Graphic>(element) : nullptr;
    const bool masks = (roles & Component::kRectMask) && Enabled<RectMask>(element) != nullptr;
    if (graphic || masks) {
        const std::array<Float3, 4> corners = CornersOf(world, area);
        // Bounds only matter under or at a mask.
        const bool clipped = inherited.clip >= 0;
        const RectArea bounds = clipped || masks ? BoundsOf(corners) : RectArea{};
        const RectArea* clip =
            clipped ? &clips_[static_cast<std::size_t>(inherited.clip)] : nullptr;
        // A graphic wholly outside the clip is left out, but its children are still visited, as
        // they may lie inside. The clip is the one from the ancestors: an element's own mask does
        // not cut its own graphic.
        if (graphic && (!clip || Overlaps(bounds, *clip))) {
            DrawItem& item = buckets_[inherited.bucket].items.emplace_back();
            item.element = &element;
            item.graphic = graphic;
            item.world = world;
            item.area = area;
            item.corners = corners;
            const ColorRgba color = graphic->Color();
            const ColorRgba tint = graphic->Tint();
            item.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b,
                          color.a * tint.a * inherited.alpha};
            item.sortOrder = buckets_[inherited.bucket].sortOrder;
            item.hitTestable = inherited.hitTestable && graphic->RaycastTarget();
            item.clip = inherited.clip;
        }
        if (masks) {
            // Intersecting with the outer clip lets one index stand for all masks above. This must
            // be computed before the push_back, which may move clips_ and leave the clip pointer
            // dangling.
            const RectArea overlap = clip ? Overlap(*clip, bounds) : bounds;
            clips_.push_back(overlap);
            inherited.clip = static_cast<std::int32_t>(clips_.size() - 1);
        }
    }
    // Children follow their parent, so within a bucket they are painted over it.
    for (const auto& child : element.Children()) {
        Visit(*child, world, area, inherited);
    }
}

Element* DrawList::HitTest(Float2 screenPoint) const {
    // The last item painted is on top, so the first match from the end wins. Items that are not
    // hit-testable let the point through to those below.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->hitTestable) {
            continue;
        }
        const RectArea* clip = ClipOf(*it);
        if (clip && !screen_boxes::Contains(*clip, screenPoint)) {
            continue;
        }
        if (screen_boxes::Hits(it->world, it->area, screenPoint)) {
            return const_cast<Element*>(it->element);
        }
    }
    return nullptr;
}

}  // namespace sevenfold
