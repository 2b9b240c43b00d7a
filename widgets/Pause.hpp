#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// Stops game time (time scale 0) while it is enabled and its element shown; restores normal
// speed (1) when disabled or hidden. Real-time waits go on. Put it on a pause screen.
class Pause : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sevenfold
