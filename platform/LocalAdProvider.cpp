/*
 * Plays full-screen advertisements as a small state machine: a Show call stores its callback and
 * enters Begin, OnFrame adds up real time, and Finish leads back to Nothing, called by Close or at
 * the end of the video. Callbacks go out through Deliver, which posts them to the engine. The
 * banner is independent of this and is derived from the request and the mode.
 */
#include "platform/LocalAdProvider.hpp"

#include <cmath>
#include <utility>

#include "platform/Engine.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

// With no engine there is nowhere to post, so the callback is dropped.
void Deliver(std::function<void()> callback) {
    if (callback && Engine::Exists()) {
        Engine::Current().Post(std::move(callback));
    }
}

void Report(const std::function<void(bool)>& onComplete, bool earned) {
    if (onComplete) {
        // The posted function runs after this call has returned, so it keeps its own copy of the
        // callback.
        Deliver([onComplete, earned] { onComplete(earned); });
    }
}

}  // namespace

LocalAdProvider::~LocalAdProvider() = default;

std::optional<AdMode> LocalAdProvider::ParseMode(std::string_view text) {
    if (text == "ready") {
        return AdMode::Ready;
    }
    if (text == "none") {
        return AdMode::None;
    }
    if (text == "fail") {
        return AdMode::Fail;
    }
    return std::nullopt;
}

void LocalAdProvider::SetMode(AdMode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        changed_.Raise();
    }
}

void LocalAdProvider::Initialize(std::function<void()> onReady) {
    Deliver(std::move(onReady));
}

void LocalAdProvider::ShowBanner(BannerPosition position) {
    const bool wasShown = IsBannerShown();
    bannerRequested_ = true;
    bannerPosition_ = position;
    if (!wasShown && IsBannerShown()) {
        changed_.Raise();
    }
}

void LocalAdProvider::HideBanner() {
    const bool wasShown = IsBannerShown();
    bannerRequested_ = false;
    if (wasShown) {
        changed_.Raise();
    }
}

bool LocalAdProvider::IsBannerShown() const {
    // None mode hides the banner but keeps the request, so it shows again when the mode changes
    // back.
    return bannerRequested_ && mode_ != AdMode::None;
}

bool LocalAdProvider::IsInterstitialReady() const {
    return mode_ != AdMode::None && showing_ == Showing::Nothing;
}

bool LocalAdProvider::IsRewardedReady() const {
    return mode_ != AdMode::None && showing_ == Showing::Nothing;
}

void LocalAdProvider::ShowInterstitial(std::function<void()> onClosed) {
    if (!IsInterstitialReady()) {
        Deliver(std::move(onClosed));
        return;
    }
    ++interstitialsShown_;
    // Nothing is showing at this point, so no waiting callback is overwritten.
    onClosed_ = std::move(onClosed);
    Begin(Showing::Interstitial);
}

void LocalAdProvider::ShowRewarded(std::function<void(bool)> onComplete) {
    if (!IsRewardedReady()) {
        Report(onComplete, false);
        return;
    }
    ++rewardedShown_;
    onComplete_ = std::move(onComplete);
    Begin(Showing::Rewarded);
}

void LocalAdProvider::Begin(Showing showing) {
    showing_ = showing;
    shownSeconds_ = 0;
    // Counted from the next frame on, as a real-time wait is.
    if (Engine::Exists()) {
        // frames_ holds the subscription for as long as the advertisement shows. Without an engine
        // no time is counted, so an interstitial never becomes closable.
        frames_ = Engine::Current().FramePoll().Scoped([this] { OnFrame(); });
    }
    changed_.Raise();
}

void LocalAdProvider::OnFrame() {
    shownSeconds_ += Time::UnscaledDeltaTime();
    if (showing_ == Showing::Rewarded && shownSeconds_ >= kRewardedSeconds) {
        Finish(mode_ != AdMode::Fail);
        // Finish has already raised Changed.
        return;
    }
    changed_.Raise();
}

bool LocalAdProvider::CanClose() const {
    return showing_ == Showing::Interstitial && shownSeconds_ >= kInterstitialCloseSeconds;
}

int LocalAdProvider::RewardedSecondsLeft() const {
    if (showing_ != Showing::Rewarded) {
        return 0;
    }
    // After 1.2 of the 5 seconds, 3.8 are left and the answer is 4.
    return static_cast<int>(std::ceil(kRewardedSeconds - shownSeconds_));
}

bool LocalAdProvider::Close() {
    if (showing_ == Showing::Rewarded) {
        Finish(false);
        return true;
    }
    if (CanClose()) {
        // The flag means nothing for an interstitial, whose callback takes no result.
        Finish(false);
        return true;
    }
    return false;
}

void LocalAdProvider::Finish(bool earned) {
    // The state is cleared and the callback moved out before Changed is raised, so a listener sees
    // that nothing shows and can start the next advertisement from there.
    const Showing ended = std::exchange(showing_, Showing::Nothing);
    shownSeconds_ = 0;
    frames_.Reset();
    if (ended == Showing::Rewarded) {
        Report(std::exchange(onComplete_, {}), earned);
    } else {
        Deliver(std::exchange(onClosed_, {}));
    }
    changed_.Raise();
}

}  // namespace sevenfold
