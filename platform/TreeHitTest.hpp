#pragma once

#include <cstdint>
#include <vector>

#include "platform/Affine.hpp"
#include "platform/Float2.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

class Element;
class Engine;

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
// One pass over the tree notes the layers and the hit-testable graphics in drawing order; it is
// kept between calls and made again only once Engine::StructureStamp has moved (an element or
// component made, destroyed, moved, shown, hidden, enabled or disabled, a layer's order or a
// raycast target changed). Each call then tries the graphics from the top, working out an
// element's placement only when a graphic at or below it is tried. Placements are kept between
// calls too: one holds while the element's UiRect::Version and the placement of its parent it
// was made from are those of now, and the canvas size and the structure are unchanged, so a
// call re-places only what moved (and what lies below it). Main thread, any phase.
class TreeHitTest {
public:
    // The topmost hit-testable element at the screen point, or nothing.
    Element* Find(const Engine& engine, Float2 screenPoint);

private:
    // An element visited by the pass.
    struct Node {
        const Element* element = nullptr;
        std::int32_t parent = -1;
        // The nearest RectMask at or above the element (a node index), or -1.
        std::int32_t mask = -1;
        // Set when the element carries an enabled RectMask: the mask above its own.
        std::int32_t outerMask = -1;
    };
    // A node's placement, worked out on demand and kept (the storage is never shrunk).
    struct Placement {
        // The call that last made or confirmed world and area, and the one that did the clip:
        // within a call each node is checked once.
        std::uint32_t checkedIn = 0;
        std::uint32_t clippedIn = 0;
        // What world and area were made from: the pass and canvas (epoch), the rectangle's
        // version and the parent's placement (its generation; 0 for a root).
        std::uint32_t epoch = 0;
        std::uint32_t rectVersion = 0;
        std::uint64_t parentGeneration = 0;
        // Names this making of world and area, unique over all nodes and calls.
        std::uint64_t generation = 0;
        Affine world;
        RectArea area;
        // For a mask: the screen box it clips to (overlapping the outer ones), made from the
        // placement of this generation and the outer mask's clip of that generation.
        std::uint64_t clipFrom = 0;
        std::uint64_t clipOuter = 0;
        std::uint64_t clipGeneration = 0;
        RectArea clip;
    };

    struct Bucket {
        int sortOrder = 0;
        // Node indexes of the hit-testable graphics, in drawing order.
        std::vector<std::int32_t> graphics;
    };

    struct Inherited {
        std::size_t bucket = 0;
        bool inLayer = false;
        bool hitTestable = false;
        std::int32_t mask = -1;
    };

    // The structural pass: nodes, layer buckets in order, graphics, masks.
    void Rebuild(const Engine& engine);
    void Visit(const Element& element, std::int32_t parent, Inherited inherited);
    std::size_t OpenBucket(int sortOrder);
    // Makes every kept placement stale (a new pass or canvas), without touching them.
    void Forget();
    const Placement& Placed(std::int32_t index);
    const RectArea& ClipOf(std::int32_t mask);
    bool Takes(std::int32_t index, Float2 screenPoint);

    // The structure stamp the pass was made at (stamps start at 1).
    std::uint64_t builtAt_ = 0;
    std::vector<Node> nodes_;
    std::vector<Placement> placements_;
    std::uint32_t call_ = 0;
    std::uint32_t epoch_ = 1;
    // The last generation handed out (placements and clips share the count).
    std::uint64_t generations_ = 0;
    std::vector<Bucket> buckets_;
    std::size_t usedBuckets_ = 0;
    std::vector<std::size_t> order_;
    // The canvas the kept placements were made in.
    RectArea screen_;
};

}  // namespace sevenfold
