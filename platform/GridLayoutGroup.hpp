#pragma once

#include "platform/LayoutGroup.hpp"

namespace sevenfold {

// Children in cells of cellSize, row by row from the top-left; each child takes its cell's
// size. childAlignment places the block of columns across the inner width.
class GridLayoutGroup : public LayoutGroup {
public:
    Float2 cellSize{100, 100};
    // Between columns (x) and between rows (y).
    Float2 spacing;
    // Cells per row; 0: as many as the inner width holds (at least one).
    int columns = 0;

    // Columns used for the current width.
    int ColumnCount() const;

protected:
    float PlaceChildren(const std::vector<Element*>& shown, Float2 size) override;
    bool FitsHeight() const override { return true; }
};

}  // namespace sevenfold
