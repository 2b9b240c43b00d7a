#pragma once

#include <string>

#include "board/NumberedBrick.hpp"
#include "platform/Quat.hpp"

namespace sevenfold {

// The numbered brick of the merge game: at the maximum number it shows the xBrick picture in
// the theme's last colours instead of its digits, and it can turn (the piece counter-turns its
// bricks so that their numbers stay upright). Both label and labelImage must be set.
class MergedBrick : public NumberedBrick {
public:
    // Picture name shown at the maximum number.
    std::string xBrick;
    int maxNumber = 7;

    bool IsMaxNumber() const { return number == maxNumber; }

    void UpdateColors(const ThemePreset& theme) override;
    // Turns the brick's own rectangle to the rotation in 0.15 s, on the brick.
    void DoRotate(Quat targetRotation, Callback onComplete);
    // Ends a turn where it is, without its completion.
    void StopRotation();

private:
    RoutineHandle rotation;
};

}  // namespace sevenfold
