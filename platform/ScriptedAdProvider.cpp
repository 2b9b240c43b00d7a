/*
 * Turns initialize, interstitial and rewarded requests into callbacks that are either posted to
 * the engine at once or parked in a list per request kind until the matching finish method empties
 * it. Banners only record their state.
 */
#include "platform/ScriptedAdProvider.hpp"

#include <utility>

#include "platform/Engine.hpp"

namespace sevenfold {

void ScriptedAdProvider::Deliver(std::function<void()> callback) {
    if (callback) {
        Engine::Current().Post(std::move(callback));
    }
}

void ScriptedAdProvider::Initialize(std::function<void()> onReady) {
    ++initializeCount_;
    if (autoAnswer_) {
        Deliver(std::move(onReady));
    } else {
        waitingInitialize_.push_back(std::move(onReady));
    }
}

void ScriptedAdProvider::ShowBanner(BannerPosition position) {
    bannerShown_ = true;
    bannerPosition_ = position;
}

void ScriptedAdProvider::ShowInterstitial(std::function<void()> onClosed) {
    if (!interstitialReady_) {
        // A show that is not ready is still answered, even with auto-answer off, and is not
        // counted.
        Deliver(std::move(onClosed));
        return;
    }
    ++interstitialsShown_;
    if (autoAnswer_) {
        Deliver(std::move(onClosed));
    } else {
        waitingInterstitial_.push_back(std::move(onClosed));
    }
}

void ScriptedAdProvider::ShowRewarded(std::function<void(bool)> onComplete) {
    if (!rewardedReady_) {
        // Checked here because the wrapping lambda is never empty, so Deliver's own check would
        // let an empty callback through to throw when called.
        if (onComplete) {
            Deliver([onComplete] { onComplete(false); });
        }
        return;
    }
    ++rewardedShown_;
    if (autoAnswer_) {
        if (onComplete) {
            // The outcome is copied now; a later SetRewardEarned does not change this answer.
            Deliver([onComplete, earned = rewardEarned_] { onComplete(earned); });
        }
    } else {
        waitingRewarded_.push_back(std::move(onComplete));
    }
}

void ScriptedAdProvider::FinishInitialize() {
    for (auto& callback : std::exchange(waitingInitialize_, {})) {
        Deliver(std::move(callback));
    }
}

void ScriptedAdProvider::CloseInterstitial() {
    // The list is emptied first, so a second call delivers nothing twice.
    for (auto& callback : std::exchange(waitingInterstitial_, {})) {
        Deliver(std::move(callback));
    }
}

void ScriptedAdProvider::FinishRewarded(bool earned) {
    // One result answers every waiting video, regardless of rewardEarned_.
    for (auto& callback : std::exchange(waitingRewarded_, {})) {
        if (callback) {
            Deliver([callback, earned] { callback(earned); });
        }
    }
}

}  // namespace sevenfold
