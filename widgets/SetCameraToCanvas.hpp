#pragma once

#include "platform/Component.hpp"
#include "platform/Layer.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// Binds a UI layer to the main camera: when first enabled, the first Layer on its own element or
// below it (found once and kept) is drawn by the camera.
class SetCameraToCanvas : public Component {
public:
    // The kept layer, looked up on first use; nothing when there is none.
    Layer* Canvas();

protected:
    void OnEnable() override;

private:
    WeakRef<Layer> canvas;
    bool bound = false;
};

}  // namespace sevenfold
