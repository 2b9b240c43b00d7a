#include "board/MergedBrick.hpp"

#include <limits>

#include "platform/Element.hpp"
#include "platform/MoveHelper.hpp"
#include "themes/ThemePreset.hpp"

namespace sevenfold {

void MergedBrick::UpdateColors(const ThemePreset& theme) {
    if (!IsMaxNumber()) {
        NumberedBrick::UpdateColors(theme);
        return;
    }
    // The last entries whatever the colour index (an index past the end reads the last entry):
    // the maximum number has a look of its own.
    constexpr int last = std::numeric_limits<int>::max();
    if (Text* digits = label.Get()) {
        digits->GetElement().SetActive(false);
    }
    if (Image* picture = labelImage.Get()) {
        picture->GetElement().SetActive(true);
        picture->SetPicture(xBrick);
        picture->SetColor(theme.LabelColor(last));
    }
    if (Image* body = Body()) {
        body->SetColor(theme.SpriteColor(last));
    }
}

void MergedBrick::DoRotate(Quat targetRotation, Callback onComplete) {
    StopRotation();
    rotation = StartRoutine(MoveHelper::DoRotation(Rect(), targetRotation, std::move(onComplete)));
}

void MergedBrick::StopRotation() {
    if (rotation.IsRunning()) {
        StopRoutine(rotation);
    }
    rotation = {};
}

}  // namespace sevenfold
