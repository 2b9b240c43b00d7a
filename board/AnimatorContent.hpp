#pragma once

#include <memory>
#include <string_view>

#include "platform/AnimatorController.hpp"

namespace sevenfold {

// The animator controller stored at a resource path ("Animations/Brick"), read once per call:
// the board templates load theirs when they are made and share it with every view they build.
// Nothing (with a warning naming the path) when it is missing or malformed; an animator
// without a controller simply stands still.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path);

}  // namespace sevenfold
