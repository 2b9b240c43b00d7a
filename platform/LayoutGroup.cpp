/*
 * Collects the children that take part in the layout, hands them to PlaceChildren of the derived
 * group and, with fitContent, sizes the element by the length that comes back.
 */
#include "platform/LayoutGroup.hpp"

#include "platform/Element.hpp"

namespace sevenfold {

float LayoutGroup::Aligned(LayoutAlign align, float room, float length) {
    switch (align) {
        case LayoutAlign::Start:
            return 0;
        case LayoutAlign::Center:
            return (room - length) / 2;
        case LayoutAlign::End:
            return room - length;
    }
    return 0;
}

void LayoutGroup::Place() {
    shown_.clear();
    for (const auto& child : GetElement().Children()) {
        if (child->IsAlive() && !child->IsDestroying() && child->ActiveSelf()) {
            shown_.push_back(child.get());
        }
    }
    UiRect& rect = Rect();
    const float length = PlaceChildren(shown_, rect.Size());
    if (fitContent) {
        rect.SetSizeAlongAxis(FitsHeight() ? Axis::Vertical : Axis::Horizontal, length);
    }
}

void LayoutGroup::PlaceAt(Element& child, Float2 topLeft, Float2 size) {
    UiRect& rect = child.Rect();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetSizeDelta(size);
    const Float2 pivot = rect.Pivot();
    // The anchored position is that of the pivot, with y growing upwards. Top-left (10, 20), size
    // (100, 40) and pivot (0.5, 0.5) give (60, -40).
    rect.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)});
}

}  // namespace sevenfold
