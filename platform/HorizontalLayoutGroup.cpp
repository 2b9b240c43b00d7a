/*
 * Moves a cursor rightwards from the left padding over the shown children and returns the width
 * they need, both paddings included.
 */
#include "platform/HorizontalLayoutGroup.hpp"

#include "platform/Element.hpp"

namespace sevenfold {

float HorizontalLayoutGroup::PlaceChildren(const std::vector<Element*>& shown, Float2 size) {
    const float innerHeight = size.y - padding.top - padding.bottom;
    float x = padding.left;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Element& child = *shown[i];
        Float2 childSize = child.Rect().Size();
        if (stretchChildren) {
            childSize.y = innerHeight;
        }
        const float y = padding.top + Aligned(childAlignment, innerHeight, childSize.y);
        PlaceAt(child, {x, y}, childSize);
        // Spacing goes only between neighbours: widths 10 and 20 with spacing 5 and no padding end
        // at 35.
        x += childSize.x + (i + 1 < shown.size() ? spacing : 0);
    }
    return x + padding.right;
}

}  // namespace sevenfold
