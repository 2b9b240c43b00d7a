#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// Makes the Layer on the same element receive pointer input: the hit-testable graphics of that
// layer take part in hit testing at the layer's order. Without a Layer beside it, it does
// nothing.
class PointerHitTester : public Component {};

}  // namespace sevenfold
