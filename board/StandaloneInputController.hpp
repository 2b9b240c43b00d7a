#pragma once

#include "board/InputController.hpp"

namespace sevenfold {

// Arrow keys: in each frame's Update, Left, Right and Down for the arrow keys that went down
// in that frame, in that order; several keys in one frame raise several events.
class StandaloneInputController : public InputController {
protected:
    void Update() override;
};

}  // namespace sevenfold
