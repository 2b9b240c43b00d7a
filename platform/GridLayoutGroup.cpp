/*
 * Works out how many columns fit, then lays the children row by row and reports the height they
 * need, padding included.
 */
#include "platform/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Element.hpp"

namespace sevenfold {

// With inner width 320, cells of 100 and spacing 10, (320 + 10) / 110 gives 3: the added spacing
// makes up for the last column having none after it.
int GridLayoutGroup::ColumnCount() const {
    if (columns > 0) {
        return columns;
    }
    const float innerWidth = Rect().Width() - padding.left - padding.right;
    const float pitch = cellSize.x + spacing.x;
    // Written negated so that NaN also ends in one column.
    if (!(pitch > 0)) {
        return 1;
    }
    // A tiny tolerance keeps an exact fit from losing a column to rounding.
    const float fit = std::floor((innerWidth + spacing.x) / pitch + 1e-4f);
    if (!(fit >= 1)) {
        return 1;
    }
    // Capped before the cast, since converting a float too large for int is undefined.
    return static_cast<int>(std::min(fit, 4096.0f));
}

float GridLayoutGroup::PlaceChildren(const std::vector<Element*>& shown, Float2 size) {
    const int count = ColumnCount();
    // A row that is not full is aligned by the cells it has, not by the empty columns.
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
    // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows; no children make 0.
    const int rows = (static_cast<int>(shown.size()) + count - 1) / count;
    return padding.top + rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.bottom;
}

}  // namespace sevenfold
