#pragma once

#include "platform/LayoutGroup.hpp"

namespace sevenfold {

// Children left to right, spacing apart.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Children take the inner height.
    bool stretchChildren = false;

protected:
    float PlaceChildren(const std::vector<Element*>& shown, Float2 size) override;
    bool FitsHeight() const override { return false; }
};

}  // namespace sevenfold
