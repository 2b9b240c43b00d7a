/*
 * Looks for a Graphic before a Camera, so an element carrying both reports the Graphic's colour;
 * with neither, the result is empty.
 */
#include "shell/ShownColor.hpp"

#include "platform/Camera.hpp"
#include "platform/ColorText.hpp"
#include "platform/Element.hpp"
#include "platform/Graphic.hpp"

namespace sevenfold {

std::optional<std::string> ShownColor(const Element& element) {
    if (const Graphic* graphic = element.GetComponent<Graphic>()) {
        return FormatColor(graphic->Color());
    }
    if (const Camera* camera = element.GetComponent<Camera>()) {
        return FormatColor(camera->ClearColor());
    }
    return std::nullopt;
}

}  // namespace sevenfold
