/*
 * Finds a Layer through the element and binds it to the camera on the first enabling.
 */
#include "widgets/SetCameraToCanvas.hpp"

#include "platform/Element.hpp"

namespace sevenfold {

Layer* SetCameraToCanvas::Canvas() {
    // The result is kept; an empty reference is searched for again.
    if (!canvas) {
        canvas = GetElement().GetComponentInChildren<Layer>(true);
    }
    return canvas.Get();
}

void SetCameraToCanvas::OnEnable() {
    if (bound) {
        return;
    }
    bound = true;
    if (Layer* layer = Canvas()) {
        layer->SetBoundToCamera(true);
    }
}

}  // namespace sevenfold
