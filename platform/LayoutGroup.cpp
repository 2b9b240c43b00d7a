#include "platform/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Element.hpp"

namespace sevenfold {
namespace {

// The offset of a length inside a room by the alignment.
float Aligned(LayoutAlign align, float room, float length) {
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

}  // namespace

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
    rect.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)});
}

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
        y += childSize.y + (i + 1 < shown.size() ? spacing : 0);
    }
    return y + padding.bottom;
}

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
        x += childSize.x + (i + 1 < shown.size() ? spacing : 0);
    }
    return x + padding.right;
}

int GridLayoutGroup::ColumnCount() const {
    if (columns > 0) {
        return columns;
    }
    const float innerWidth = Rect().Width() - padding.left - padding.right;
    const float pitch = cellSize.x + spacing.x;
    if (pitch <= 0) {
        return 1;
    }
    // A tiny tolerance keeps an exact fit from losing a column to rounding.
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / pitch + 1e-4f)));
}

float GridLayoutGroup::PlaceChildren(const std::vector<Element*>& shown, Float2 size) {
    const int count = ColumnCount();
    const int used = std::min(count, static_cast<int>(shown.size()));
    const float innerWidth = size.x - padding.left - padding.right;
    const float blockWidth = used * cellSize.x + std::max(0, used - 1) * spacing.x;
    const float left = padding.left + Aligned(childAlignment, innerWidth, blockWidth);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int column = static_cast<int>(i) % count;
        const int row = static_cast<int>(i) / count;
        PlaceAt(*shown[i],
                {left + column * (cellSize.x + spacing.x),
                 padding.top + row * (cellSize.y + spacing.y)},
                cellSize);
    }
    const int rows = (static_cast<int>(shown.size()) + count - 1) / count;
    return padding.top + rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.bottom;
}

}  // namespace sevenfold
