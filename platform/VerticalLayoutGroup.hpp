#pragma once

#include "platform/LayoutGroup.hpp"

namespace sevenfold {

// Children top to bottom, spacing apart.
class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Children take the inner width (rows of a list).
    bool stretchChildren = false;

protected:
    float PlaceChildren(const std::vector<Element*>& shown, Float2 size) override;
    bool FitsHeight() const override { return true; }
};

}  // namespace sevenfold
