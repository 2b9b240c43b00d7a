#pragma once

#include <memory>
#include <string_view>

#include "platform/AnimatorController.hpp"

namespace sevenfold {

// The animator controller stored at a resource path ("Animations/Brick"), built once and shared
// (Resources::LoadBuilt): every board template and view made afterwards uses the same one.
// Nothing (with a warning naming the path) when it is missing or malformed; an animator
// without a controller simply stands still.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path);

}  // namespace sevenfold
