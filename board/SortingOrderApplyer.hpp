#pragma once

#include "platform/Component.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// Lifts one element onto a drawing layer of its own, drawn at a given order and still taking
// pointer input there: a highlighted brick is drawn above the booster blocker and can be
// clicked through it. Added to an element on demand.
class SortingOrderApplyer : public Component {
public:
    // Gives the element a nested layer with override sorting at this order and a hit-tester
    // for it. An element already lifted keeps its layer and takes the new order.
    void SetSortingOrder(int order);
    // Removes the layer and hit-tester: the element falls back into its parent's layer.
    void Hide();

    const WeakRef<Layer>& Canvas() const { return canvas; }

protected:
    // Adopts a layer and hit-tester the element already carries.
    void Awake() override;

private:
    WeakRef<Layer> canvas;
    WeakRef<PointerHitTester> raycaster;
};

}  // namespace sevenfold
