#pragma once

#include <cstdint>
#include <vector>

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
// One pass over the tree notes the layers, masks and hit-testable graphics in drawing order; it is
// kept between calls and made again only once Engine::StructureStamp has moved (an element or
// component made, destroyed, moved, shown, hidden, enabled or disabled, a layer's order or a
// raycast target changed). Each call then tries the graphics from the top; their placements are
// the rectangles' own kept ones (UiRect::Placement), so only what moved is placed again. Main
// thread, any phase.
class TreeHitTest {
public:
    // The topmost hit-testable element at the screen point, or nothing.
    Element* Find(const Engine& engine, Float2 screenPoint);

private:
    // A hit-testable graphic or a mask found by the pass.
    struct Node {
        const Element* element = nullptr;
        // The nearest RectMask at or above the element (a node index), or -1.
        std::int32_t mask = -1;
        // Set when the element carries an enabled RectMask: the mask above its own.
        std::int32_t outerMask = -1;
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

    struct Bucket {
        int sortOrder = 0;
        // Node indexes of the hit-testable graphics, in drawing order.
        std::vector<std::int32_t> graphics;
    };

    struct Inherited {
        std::uint32_t bucket = 0;
        bool inLayer = false;
        bool hitTestable = false;
        std::int32_t mask = -1;
    };

    // The structural pass: nodes, layer buckets in order, graphics, masks.
    void Rebuild(const Engine& engine);
    // An alive, shown element and what is below it. What it inherits comes by reference:
    // packed into registers for each call, the fields went through memory in pieces, which
    // stalled every visit.
    void Visit(const Element& element, const Inherited& above);
    std::uint32_t OpenBucket(int sortOrder);
    const Clip& ClipOf(std::int32_t mask);
    bool Takes(std::int32_t index, Float2 screenPoint);

    // The structure stamp the pass was made at (stamps start at 1).
    std::uint64_t builtAt_ = 0;
    std::vector<Node> nodes_;
    // By node index; only masks' entries are used.
    std::vector<Clip> clips_;
    std::uint64_t clipGenerations_ = 0;
    std::vector<Bucket> buckets_;
    std::size_t usedBuckets_ = 0;
    std::vector<std::size_t> order_;
};

}  // namespace sevenfold
