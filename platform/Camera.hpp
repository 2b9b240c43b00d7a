#pragma once

#include "platform/ColorRgba.hpp"
#include "platform/Component.hpp"

namespace sevenfold {

// The camera that draws the screen. The renderer clears each frame to the clear colour of the
// main camera: the first active camera in tree order (Engine::ClearColor).
class Camera : public Component {
public:
    ColorRgba ClearColor() const { return clearColor_; }
    void SetClearColor(ColorRgba color) { clearColor_ = color; }

private:
    ColorRgba clearColor_ = ColorRgba::Black();
};

}  // namespace sevenfold
