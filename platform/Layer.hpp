#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// A drawing layer: the element and everything below it (up to nested layers) are drawn
// together. A root element needs a layer to be drawn at all. Layers that are roots, or that set
// override sorting, are ordered by sortOrder (lower first, so higher is on top; equal orders
// keep tree order); a nested layer without override sorting is drawn in place inside its
// parent layer. Pointer input reaches a layer's elements only when the layer's element also
// carries an enabled PointerHitTester.
class Layer : public Component {
public:
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) {
        if (sortOrder_ != order) {
            sortOrder_ = order;
            StructureChanged();
        }
    }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) {
        if (overrideSorting_ != value) {
            overrideSorting_ = value;
            StructureChanged();
        }
    }
    // Drawn by the main camera (rather than as a plain overlay); the renderer may use it to
    // pick a view transform. Both draw in screen space here.
    bool BoundToCamera() const { return boundToCamera_; }
    void SetBoundToCamera(bool value) { boundToCamera_ = value; }

private:
    int sortOrder_ = 0;
    bool overrideSorting_ = false;
    bool boundToCamera_ = false;
};

}  // namespace sevenfold
