#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/Brick.hpp"
#include "platform/Float2.hpp"
#include "platform/Text.hpp"
#include "platform/TimedRoutine.hpp"

namespace sevenfold {

class Animator;
struct ThemePreset;

// A brick with a number: coloured from the current theme by its colour index, moved by timed
// steps and animated through its animator's triggers ("Land", "Merge", "Destroy", "Blink",
// "Default"). Every live brick recolours itself when the theme changes.
//
// Every wait and move counts game time; callbacks come from routines running on the brick,
// in the routine phase of a frame, and never once the brick is destroyed.
class NumberedBrick : public Brick {
public:
    using Callback = std::function<void()>;

    // Shows the number as digits; may be absent.
    WeakRef<Text> label;
    // Shows the number as a picture for themes with picture labels; may be absent.
    WeakRef<Image> labelImage;
    // Seconds of one move step.
    float moveDuration = 0.06f;

    int Number() const { return number; }
    // Also writes the digits; colours are not refreshed (set ColorIndex after Number).
    void SetNumber(int value);
    int ColorIndex() const { return colorIndex; }
    // Also recolours the brick from the current theme.
    void SetColorIndex(int value);
    // The view has been destroyed; stays readable on the object until its memory goes.
    bool IsDestroyed() const { return isDestroyed; }

    // Shows the number as digits or as the theme's picture, coloured by the colour index
    // (clamped into each of the theme's lists); colours the body the same way.
    virtual void UpdateColors(const ThemePreset& theme);

    // Moves the anchored position to target in moveDuration, then calls back. Start it on a
    // component (DoLocalMove starts it on the brick).
    TimedRoutine LocalMove(Float2 target, Callback onComplete);
    void DoLocalMove(Float2 target, Callback onComplete);
    // Walks the points one move at a time, taking each off the front of the list, then calls
    // back once; an empty list calls back at once.
    void DoLocalPath(std::shared_ptr<std::vector<Float2>> path, Callback onComplete);

    // Trigger "Land", "Merge" or "Destroy"; the callback comes 0.25 s later.
    void DoLandingAnimation(Callback onComplete);
    void DoMergingAnimation(Callback onComplete);
    void DoDestroyAnimation(Callback onComplete);
    // Trigger "Blink" / "Default".
    void DoBlinkingAnimation();
    void DoStopBlinking();
    // Hides the digits.
    void DisableNumber();

    static constexpr float kAnimationSeconds = 0.25f;

protected:
    void Awake() override;
    // Colours the brick from the current theme and follows theme changes from then on.
    void Start() override;
    void OnDestroy() override;

    void Trigger(std::string_view name, Callback onComplete);
    Image* Body() const { return sprite.Get(); }

    int number = 0;
    int colorIndex = 0;
    bool isDestroyed = false;

private:
    WeakRef<Animator> animator;
};

}  // namespace sevenfold
