/*
 * Stacks the shown children along a running offset and returns the total height, paddings
 * included.
 */
#include "platform/VerticalLayoutGroup.hpp"

#include "platform/Element.hpp"

namespace sevenfold {

float VerticalLayoutGroup::PlaceChildren(const std::vector<Element*>& shown, Float2 size) {
    const float innerWidth = size.x - padding.left - padding.right;
    float y = padding.top;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Element& child = *shown[i];
        Float2 childSize = child.Rect().Size();
        if (stretchChildren) {
            childSize.x = innerWidth;
        }
        const float x = padding.left + Aligned(childAlignment, innerWidth, childSize.x);
        PlaceAt(child, {x, y}, childSize);
        // No spacing after the last child: heights 20 and 30, spacing 5 and paddings of 10 return
        // 75.
        y += childSize.y + (i + 1 < shown.size() ? spacing : 0);
    }
    return y + padding.bottom;
}

}  // namespace sevenfold
