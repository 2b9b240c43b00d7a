#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Float2.hpp"

namespace sevenfold {

// Space kept free inside an element's edges, in its own units.
struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Where children sit across the direction they are laid out in: for a vertical list Start is
// the left edge, for a horizontal row the top edge, for a grid's block of columns the left.
enum class LayoutAlign { Start, Center, End };

// Places the element's shown children (active, not being destroyed; in sibling order) one after
// another inside its padding. It runs in the late-update phase of every frame, after everything
// that could show, hide, add or remove a child, so a change is placed in the frame it happens;
// Place() places at once. Placing gives every child point anchors at the element's top-left
// corner, keeps its size (unless the group sizes it) and pivot, and sets its anchored position.
// Lengths are in the element's own units. Scale and rotation of children are not counted.
class LayoutGroup : public Component {
public:
    Padding padding;
    LayoutAlign childAlignment = LayoutAlign::Start;
    // The element's own size along the layout's direction (a grid: its height) follows its
    // children, padding included: what a scroll view's content wants.
    bool fitContent = false;

    void Place();

protected:
    bool WantsLateUpdate() const override { return true; }
    void LateUpdate() override { Place(); }
    // Places the shown children in the inner area (own size minus padding); answers the
    // length the children take along the layout's direction, padding included.
    virtual float PlaceChildren(const std::vector<Element*>& shown, Float2 size) = 0;
    // Which axis fitContent sizes: true for height.
    virtual bool FitsHeight() const = 0;

    // The offset of a length inside a room by the alignment.
    static float Aligned(LayoutAlign align, float room, float length);
    // Puts the child's top-left corner at this point below and right of the element's
    // top-left corner, with this size.
    static void PlaceAt(Element& child, Float2 topLeft, Float2 size);

private:
    std::vector<Element*> shown_;
};

}  // namespace sevenfold
