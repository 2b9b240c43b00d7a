#pragma once

#include "board/BoardConfig.hpp"
#include "board/Brick.hpp"
#include "board/NumberedBrick.hpp"
#include "platform/Template.hpp"

namespace sevenfold {

// The views of one board's cells, sized from its config: a square of cellSize − cellSpacing
// with its pivot at its centre.
//
// A numbered brick ("Brick", a MergedBrick) is a rounded body image with an animator
// (Animations/Brick: "Land", "Merge", "Destroy", "Blink", "Default"), a "Label" text child for
// the digits and a "LabelImage" child for picture labels and the maximum-number picture
// "XBrick"; only the body takes the pointer. An empty cell ("EmptyCell") is a plain Brick with
// a rounded image.
class BrickTemplates {
public:
    static constexpr const char* kMaxNumberPicture = "XBrick";
    static constexpr const char* kBrickAnimations = "Animations/Brick";

    static Template<NumberedBrick> NumberedBrickView(const BoardConfig& config);
    static Template<Brick> EmptyCellView(const BoardConfig& config);
};

}  // namespace sevenfold
