#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Float2.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

class Element;
class Engine;
class Layer;

// Pointer hit testing straight from the screen tree, with no draw list: the same answer as
// DrawList::HitTest on a list rebuilt now, at a fraction of the cost (no colours, corners or
// items are made, and only the rectangles of the graphics that could be on top are placed).
//
// The rules are the draw list's: layers by sort order (equal orders in tree order, nested
// layers with override sorting apart), inside a layer the tree in sibling order, the last drawn
// hit-testable graphic (a raycast target in a layer with a PointerHitTester) whose rectangle
// holds the point (through rotation and scale) wins; inactive elements and disabled components
// count for nothing, and a graphic below a RectMask is hit only inside the clip and only when
// drawn at all (not wholly clipped away).
//
// One pass over the tree notes the layers, masks and hit-testable graphics in drawing order; it is
// kept between calls and brought up to date from the engine's notes of change (Engine::
// NoteStructureChanged): a change at an element (made, destroyed, moved, shown, hidden, a
// component attached, removed, enabled, disabled, a layer's order or a raycast target changed)
// has only that element's subtree passed over again and spliced in at its place; a change
// anywhere (a screen load) has the whole pass made again. Each call then tries the graphics
// from the top; their placements are the rectangles' own kept ones (UiRect::Placement), so
// only what moved is placed again. Main thread, any phase.
class TreeHitTest {
public:
    // The topmost hit-testable element at the screen point, or nothing.
    Element* Find(const Engine& engine, Float2 screenPoint);

    // Notes of change, as they happen.
    void NoteChangedEverywhere();
    // The element must be alive; one being destroyed (or below one) is left to NoteDestroyed.
    void NoteChangedAt(const Element& element) {
        if (!whole_) {
            NoteChangedAtElement(element);
        }
    }
    // Only components of a kind a hit depends on count (graphics, layers, hit testers, masks).
    void NoteChangedAt(const Component& component) {
        constexpr unsigned char kHitRoles =
            Component::kGraphic | Component::kLayer | Component::kHitTester | Component::kRectMask;
        if (!whole_ && (component.DrawRoles() & kHitRoles)) {
            NoteChangedAtElement(component.GetElement());
        }
    }
    // The element and its subtree are gone from the tree, their memory still there: whatever
    // of them the pass holds is dropped now, while they can still be asked where they were.
    void NoteDestroyed(const Element& element);

private:
    // A hit-testable graphic or a mask found by the pass; a free slot has no element.
    struct Node {
        const Element* element = nullptr;
        // The nearest RectMask at or above the element (a node index), or -1.
        std::int32_t mask = -1;
        // Set when the element carries an enabled RectMask: the mask above its own.
        std::int32_t outerMask = -1;
        // The bucket listing the graphic, or -1 for a mask that is not a hit-testable graphic.
        std::int32_t bucket = -1;
    };
    // A mask's screen box (overlapping the outer ones), kept while the mask's placement and the
    // outer mask's clip are those it was made from.
    struct Clip {
        std::uint64_t from = 0;
        std::uint64_t outer = 0;
        // 0 until made; then unique over all clips made.
        std::uint64_t generation = 0;
        RectArea box;
    };

    // A layer that sorts apart, opened by its element; a closed bucket is a free slot.
    struct Bucket {
        int sortOrder = 0;
        const Element* owner = nullptr;
        bool open = false;
        // Node indexes of the hit-testable graphics, in drawing order.
        std::vector<std::int32_t> graphics;
    };

    struct Inherited {
        std::int32_t bucket = 0;
        bool inLayer = false;
        bool hitTestable = false;
        std::int32_t mask = -1;
    };

    void NoteChangedAtElement(const Element& element);
    // Brings the pass up to date with the notes since the last call.
    void Update(const Engine& engine);
    // The whole pass: nodes, layer buckets in order, graphics, masks.
    void Rebuild(const Engine& engine);
    // The subtree at this element passed over again; false when the pass does not hold what
    // lies above it as expected (then it is made again whole).
    bool Redo(const Engine& engine, const Element& element);
    // Drops the nodes and buckets of the subtree.
    void Forget(const Element& element);
    static std::uint64_t NewPass();
    // The element's node, or -1.
    std::int32_t NodeOf(const Element& element) const;
    // An alive, shown element and what is below it. What it inherits comes by reference:
    // packed into registers for each call, the fields went through memory in pieces, which
    // stalled every visit.
    void Visit(const Element& element, const Inherited& above);
    // An element's layer decision, as DrawList::Visit makes it: notes in `inherited` whether
    // the graphics below may be hit, and answers the layer when the element starts a bucket.
    static const Layer* StartedLayer(const Element& element, unsigned char roles,
                                     Inherited& inherited);
    std::int32_t OpenBucket(int sortOrder, const Element& owner);
    std::int32_t NewNode(const Node& node);
    // Buckets from the bottom: by sort order, equal orders in tree order.
    void SortBuckets(const Engine& engine);
    // Whether a comes before b in tree order (screen roots, then kept roots; a parent before
    // its children), for two elements in the tree.
    bool Before(const Engine& engine, const Element& a, const Element& b);
    const Clip& ClipOf(std::int32_t mask);
    bool Takes(std::int32_t index, Float2 screenPoint);

    // Set until the first pass, and by a change anywhere.
    bool whole_ = true;
    // Where changes were noted since the last call (few: beyond a handful, the whole pass is
    // cheaper).
    std::vector<const Element*> places_;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> freeNodes_;
    // The pass the elements' notes of their nodes belong to (Element::hitTestPass_): unique
    // over all hit tests, so that a note left by an earlier pass or another engine never counts.
    std::uint64_t pass_ = NewPass();
    // By node index; only masks' entries are used.
    std::vector<Clip> clips_;
    std::uint64_t clipGenerations_ = 0;
    std::vector<Bucket> buckets_;
    // Slots in use, open or closed, and how many of them are closed.
    std::size_t usedBuckets_ = 0;
    std::size_t closedBuckets_ = 0;
    bool bucketsChanged_ = false;
    // Open bucket indexes, from the bottom.
    std::vector<std::int32_t> order_;
    // Scratch for Before and Redo: chains of ancestors, root first.
    std::vector<const Element*> chainA_;
    std::vector<const Element*> chainB_;
};

}  // namespace sevenfold
