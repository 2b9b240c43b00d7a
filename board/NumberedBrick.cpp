/*
 * Keeps a brick's look and movement in step with its number, colour index and the current theme.
 * Colour changes all go through UpdateColors, whether they come from Start, a new index or a theme
 * change. Moves run as routines on the brick, and paths chain them through completion callbacks.
 * Animations fire a trigger and time their callback separately.
 */
#include "board/NumberedBrick.hpp"

#include <string>

#include "platform/Animator.hpp"
#include "platform/Element.hpp"
#include "platform/MoveHelper.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

void NumberedBrick::Awake() {
    animator = GetComponent<Animator>();
}

void NumberedBrick::Start() {
    ThemeController& themes = ThemeController::Instance();
    // The event reports only later changes, so the present theme has to be applied here first.
    UpdateColors(themes.CurrentTheme());
    Listen(themes.ThemeChanged, [this](const ThemePreset& theme) { UpdateColors(theme); });
}

void NumberedBrick::OnDestroy() {
    isDestroyed = true;
}

void NumberedBrick::SetNumber(int value) {
    number = value;
    if (Text* digits = label.Get()) {
        digits->SetText(std::to_string(value));
    }
}

void NumberedBrick::SetColorIndex(int value) {
    colorIndex = value;
    UpdateColors(ThemeController::Instance().CurrentTheme());
}

void NumberedBrick::UpdateColors(const ThemePreset& theme) {
    // Exactly one of the two labels is switched on, so a theme change from text to pictures also
    // hides the digits.
    const bool digits = theme.label.labelType == LabelType::Text;
    if (Text* text = label.Get()) {
        text->GetElement().SetActive(digits);
        text->SetColor(theme.LabelColor(colorIndex));
    }
    if (Image* picture = labelImage.Get()) {
        picture->GetElement().SetActive(!digits);
        if (!digits && theme.label.collection) {
            picture->SetPicture(ThemePreset::Clamped(theme.label.collection->sprites, colorIndex));
            picture->SetColor(theme.LabelColor(colorIndex));
        }
    }
    if (Image* body = Body()) {
        body->SetColor(theme.SpriteColor(colorIndex));
    }
}

TimedRoutine NumberedBrick::LocalMove(Float2 target, Callback onComplete) {
    return MoveHelper::DoLocalMove(Rect(), target, moveDuration, std::move(onComplete));
}

void NumberedBrick::DoLocalMove(Float2 target, Callback onComplete) {
    StartRoutine(LocalMove(target, std::move(onComplete)));
}

void NumberedBrick::DoLocalPath(std::shared_ptr<std::vector<Float2>> path, Callback onComplete) {
    // Each finished move re-enters here with one point fewer. Three points at 0.06 s a step take
    // about 0.18 s, and then the empty list ends the chain. The caller's shared list is consumed
    // on the way.
    if (path->empty()) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    const Float2 next = path->front();
    path->erase(path->begin());
    DoLocalMove(next, [this, path, onComplete = std::move(onComplete)]() mutable {
        DoLocalPath(std::move(path), std::move(onComplete));
    });
}

void NumberedBrick::Trigger(std::string_view name, Callback onComplete) {
    if (Animator* a = animator.Get()) {
        a->SetTrigger(name);
    }
    // The wait is a fixed time, not tied to the animator, so the callback still comes when the
    // brick has none.
    MoveHelper::DelayedCall(*this, kAnimationSeconds, std::move(onComplete));
}

void NumberedBrick::DoLandingAnimation(Callback onComplete) {
    Trigger("Land", std::move(onComplete));
}

void NumberedBrick::DoMergingAnimation(Callback onComplete) {
    Trigger("Merge", std::move(onComplete));
}

void NumberedBrick::DoDestroyAnimation(Callback onComplete) {
    Trigger("Destroy", std::move(onComplete));
}

void NumberedBrick::DoBlinkingAnimation() {
    if (Animator* a = animator.Get()) {
        a->SetTrigger("Blink");
    }
}

void NumberedBrick::DoStopBlinking() {
    if (Animator* a = animator.Get()) {
        a->SetTrigger("Default");
    }
}

// Lasts only until the next UpdateColors under a text theme, which shows the digits again.
void NumberedBrick::DisableNumber() {
    if (Text* digits = label.Get()) {
        digits->GetElement().SetActive(false);
    }
}

}  // namespace sevenfold
