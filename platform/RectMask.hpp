#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// Clips everything below the element (its descendants, not the element's own graphic) to the
// element's rectangle: the draw list gives every item below it a clip rectangle, leaves out the
// items that fall wholly outside, and hit testing ignores the parts that lie outside, so a
// clipped-away row takes no tap. Nested masks clip to the overlap of their rectangles. The
// clip is the screen-aligned box around the rectangle's world corners: exact for upright
// masks, the bounding box for turned ones. Disabling the component stops the clipping.
class RectMask : public Component {};

}  // namespace sevenfold
