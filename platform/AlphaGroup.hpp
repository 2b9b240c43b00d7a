#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// Fades an element and everything below it: the alpha (0..1) multiplies the drawn alpha of
// every graphic in the subtree, nested groups multiplying together. Animators write it.
class AlphaGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }

private:
    float alpha_ = 1;
};

}  // namespace sevenfold
