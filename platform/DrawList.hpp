#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Affine.hpp"
#include "platform/ColorRgba.hpp"
#include "platform/Float3.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

class Element;
class Engine;
class Graphic;

// One thing to draw: a visible element's graphic in its rectangle.
struct DrawItem {
    const Element* element = nullptr;
    const Graphic* graphic = nullptr;
    // World (= screen) transform of the element's own space and its rectangle there.
    Affine world;
    RectArea area;
    // Screen corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    std::array<Float3, 4> corners;
    // Colour × tint, alpha also × the enclosing AlphaGroups'.
    ColorRgba color;
    // The sort order of the layer it is drawn in.
    int sortOrder = 0;
    // A raycast target in a layer with a hit-tester.
    bool hitTestable = false;
    // Inside a RectMask: the index of its clip rectangle (DrawList::ClipOf), else -1. Only
    // the part within the clip is drawn and hit.
    std::int32_t clip = -1;
};

// Everything visible on screen, in drawing order (first drawn first; the last item is on top).
// Order: layers by sort order (equal orders in tree order), inside a layer the tree in sibling
// order (parents before children). Inactive elements and their subtrees are left out, as are
// elements outside any layer, disabled graphics and items a RectMask clips away entirely. Hit
// testing walks the same list from the top.
class DrawList {
public:
    // Refills the list from the engine's tree, reusing its storage.
    void Rebuild(const Engine& engine);

    const std::vector<DrawItem>& Items() const { return items_; }
    // The screen-space rectangle an item is clipped to, or nothing.
    const RectArea* ClipOf(const DrawItem& item) const {
        return item.clip < 0 ? nullptr : &clips_[static_cast<std::size_t>(item.clip)];
    }
    // The topmost hit-testable element whose rectangle contains the screen point (through
    // scale and rotation) inside its clip, or nothing.
    Element* HitTest(Float2 screenPoint) const;

    // The first enabled component of the element with the given draw role (internal).
    static const class Component* EnabledWithRole(const Element& element, unsigned char role);

private:
    struct Bucket {
        int sortOrder = 0;
        std::vector<DrawItem> items;
    };

    // What a subtree inherits from above it.
    struct Inherited {
        std::size_t bucket = 0;
        bool inLayer = false;
        bool hitTestable = false;
        float alpha = 1;
        std::int32_t clip = -1;
    };

    void Visit(const Element& element, const Affine& parentWorld, const RectArea& parentArea,
               Inherited inherited);
    std::size_t OpenBucket(int sortOrder);

    std::vector<DrawItem> items_;
    std::vector<Bucket> buckets_;
    std::size_t usedBuckets_ = 0;
    std::vector<std::size_t> order_;
    std::vector<RectArea> clips_;
};

}  // namespace sevenfold
