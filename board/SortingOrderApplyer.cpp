/*
 * Adds and removes an element's own layer and hit-tester, tracking both through weak references.
 */
#include "board/SortingOrderApplyer.hpp"

#include "platform/Element.hpp"

namespace sevenfold {

void SortingOrderApplyer::Awake() {
    canvas = GetComponent<Layer>();
    raycaster = GetComponent<PointerHitTester>();
}

void SortingOrderApplyer::SetSortingOrder(int order) {
    if (!canvas) {
        canvas = &GetElement().AddComponent<Layer>();
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(order);
    // Checked apart from the layer, since Awake may have found only one of the two.
    if (!raycaster) {
        raycaster = &GetElement().AddComponent<PointerHitTester>();
    }
}

void SortingOrderApplyer::Hide() {
    if (PointerHitTester* hitTester = raycaster.Get()) {
        GetElement().RemoveComponent(*hitTester);
    }
    if (Layer* layer = canvas.Get()) {
        GetElement().RemoveComponent(*layer);
    }
    // Cleared so that a later SetSortingOrder adds new components.
    raycaster.Reset();
    canvas.Reset();
}

}  // namespace sevenfold
