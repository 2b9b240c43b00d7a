/*
 * Runs the last-chance offer along two paths: a countdown that ends in OnTimerOver, and a rewarded
 * video whose answer goes through LastChanceRewarded to LastChanceDelay. LastChance restarts the
 * state and decides from ad readiness and the stored flag whether there is an offer at all.
 * videoPending covers the wait for an answer and granting covers the reward, so neither is started
 * twice within an offer.
 */
#include "economy/GameOverAds.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/AdsManager.hpp"
#include "platform/Log.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

void SetShown(const WeakRef<Element>& element, bool shown) {
    if (Element* target = element.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

void GameOverAds::Awake() {
    // The negated comparison also catches NaN; infinity passes it and needs the second test, since
    // a countdown from infinity would never end.
    if (!(lastChanceSeconds > 0) || !std::isfinite(lastChanceSeconds)) {
        Log::Warning(GetElement().Path() + ": lastChanceSeconds " +
                     std::to_string(lastChanceSeconds) + " is not a positive time; using " +
                     std::to_string(kDefaultLastChanceSeconds));
        lastChanceSeconds = kDefaultLastChanceSeconds;
    }
    if (Element* mask = maskImage.Get()) {
        // Read before a countdown shrinks the bar, because LastChance restores the full width from
        // this value.
        maskSize = mask->Rect().Width();
    }
    if (Button* button = lastChanceButton.Get()) {
        Listen(button->OnClick(), [this] { OnWatchAdsClick(); });
    }
    if (Button* button = skipButton.Get()) {
        Listen(button->OnClick(), [this] { Skip(); });
    }
}

void GameOverAds::LastChance() {
    // A countdown left over from an earlier offer would otherwise close the new one through
    // OnTimerOver.
    StopRoutine(countdown);
    granting = false;
    if (!AdsManager::IsRewardedReady()) {
        OnTimerOver();
        return;
    }
    if (Services::Store().GetInt(StoreKeys::LastChanceActive, 0) == 1) {
        SetShown(lastChanceGroup, false);
        SetShown(restartGroup, true);
        return;
    }
    // The countdown runs on game time, so a time scale of 0 would freeze it.
    Time::SetTimeScale(1);
    SetShown(restartGroup, false);
    SetShown(lastChanceGroup, true);
    SetMaskWidth(maskSize);
    StartTimer();
}

void GameOverAds::StartTimer() {
    if (Button* button = lastChanceButton.Get()) {
        button->SetInteractable(true);
    }
    countdown = StartRoutine(CountDownAnimation(lastChanceSeconds));
}

TimedRoutine GameOverAds::CountDownAnimation(float time) {
    float remaining = time;
    while (remaining > 0) {
        remaining -= Time::DeltaTime();
        // With time 3 and maskSize 300, 1.5 seconds left give a width of 150. The last step can
        // fall below 0, which SetMaskWidth clamps.
        SetMaskWidth(remaining / time * maskSize);
        co_await NextFrame();
    }
    co_await WaitSeconds(kTimerOverDelaySeconds);
    OnTimerOver();
}

void GameOverAds::SetMaskWidth(float width) {
    if (Element* mask = maskImage.Get()) {
        mask->Rect().SetSizeAlongAxis(Axis::Horizontal, std::max(width, 0.0f));
    }
}

void GameOverAds::OnTimerOver() {
    SetShown(lastChanceGroup, false);
    SetShown(restartGroup, true);
}

void GameOverAds::Skip() {
    OnTimerOver();
}

void GameOverAds::OnWatchAdsClick() {
    if (videoPending || granting) {
        return;
    }
    // Asked again at the tap, since readiness may have changed while the offer was showing.
    AdsManager* ads = AdsManager::IsRewardedReady() ? AdsManager::Instance() : nullptr;
    if (ads == nullptr) {
        SetShown(adsWarningPanel, true);
        OnTimerOver();
        return;
    }
    videoPending = true;
    const WeakRef<GameOverAds> self(this);
    ads->ShowRewardedAd([self](bool earned) {
        if (GameOverAds* offer = self.Get()) {
            // Cleared for a failed video too, so the player can tap again.
            offer->videoPending = false;
            offer->LastChanceRewarded(earned);
        }
    });
}

void GameOverAds::LastChanceRewarded(bool ads) {
    if (!ads || granting) {
        return;
    }
    granting = true;
    // If the routine is not running, the flag is released so that a later successful video is not
    // refused.
    if (!StartRoutine(LastChanceDelay()).IsRunning()) {
        granting = false;
    }
}

TimedRoutine GameOverAds::LastChanceDelay() {
    // Stored before the wait, so a LastChance call during it already finds the chance used.
    Services::Store().SetInt(StoreKeys::LastChanceActive, 1);
    co_await WaitRealSeconds(kGrantDelaySeconds);
    // Stopped before the event, so the countdown cannot bring up the restart option after the
    // chance was granted.
    StopRoutine(countdown);
    LastChanceComplete.Raise();
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowBannerAd();
    }
}

}  // namespace sevenfold
