#pragma once

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// The game-over screen's last-chance offer. LastChance starts it: with a rewarded video ready
// and no last chance granted on this load of the screen ("LastChangeActive" not 1), the offer
// shows with a bar that shrinks from full width to nothing over lastChanceSeconds of game time;
// 0.1 s of game time after the bar is empty (or at once on Skip) only the restart option is
// left. A video started from the offer that reports success, also after the countdown, writes 1
// to "LastChangeActive", and 0.05 s of real time later stops the countdown and raises
// LastChanceComplete, once per offer. A failed video grants nothing.
class GameOverAds : public Component {
public:
    static constexpr float kDefaultLastChanceSeconds = 3;
    // Game seconds between the empty bar and the restart option.
    static constexpr float kTimerOverDelaySeconds = 0.1f;
    // Real seconds between the granting video and LastChanceComplete.
    static constexpr float kGrantDelaySeconds = 0.05f;

    // Editor values. The countdown in seconds of game time; a value that is not above 0 is
    // reported and replaced by the default.
    float lastChanceSeconds = kDefaultLastChanceSeconds;
    WeakRef<Element> restartGroup;
    WeakRef<Element> lastChanceGroup;
    // The offer's watch control, wired at creation to OnWatchAdsClick.
    WeakRef<Button> lastChanceButton;
    // The countdown bar: its width goes from maskSize to 0 (anchors unchanged).
    WeakRef<Element> maskImage;
    // Wired at creation to Skip; may be absent.
    WeakRef<Button> skipButton;
    WeakRef<Element> adsWarningPanel;

    // maskImage's width when this component was created (canvas units).
    float maskSize = 0;

    // Raised when the last chance has been earned.
    Event<> LastChanceComplete;

    void LastChance();
    void StartTimer();
    void OnTimerOver();
    void Skip();
    void OnWatchAdsClick();
    void LastChanceRewarded(bool ads);

    bool IsCountingDown() const { return countdown.IsRunning(); }

protected:
    void Awake() override;

private:
    TimedRoutine CountDownAnimation(float time);
    TimedRoutine LastChanceDelay();
    void SetMaskWidth(float width);

    RoutineHandle countdown;
    bool videoPending = false;
    bool granting = false;
};

}  // namespace sevenfold
