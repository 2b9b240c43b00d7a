#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/AdProvider.hpp"
#include "platform/Event.hpp"

namespace sevenfold {

// What the local advertising package does.
enum class AdMode {
    Ready,  // everything is ready; a rewarded video watched to its end earns the reward
    None,   // nothing is ready: no banner, no interstitial, no rewarded video
    Fail,   // everything is ready, but rewarded videos report no reward
};

// An advertising package without a network: it shows honest stand-ins that the screen draws
// from its state (Showing, the countdowns, IsBannerShown) and closes them when the player asks
// (Close). Times count real seconds (Time::UnscaledDeltaTime), so they run on while game time
// is stopped:
// - an interstitial can be closed once kInterstitialCloseSeconds have passed; then onClosed;
// - a rewarded video counts down kRewardedSeconds and ends by itself, reporting true (false in
//   Fail mode); closed before its end it reports false.
// Every callback runs on the main thread in the services phase of a later frame (posted to the
// engine), never inside the call. One full-screen advertisement at a time: a request while one
// shows, or while nothing is ready, is answered at once (the next frame) with onClosed or
// false. Changed is raised whenever what is shown changes, inside the call that changed it.
class LocalAdProvider : public AdProvider {
public:
    static constexpr float kInterstitialCloseSeconds = 2;
    static constexpr float kRewardedSeconds = 5;

    enum class Showing { Nothing, Interstitial, Rewarded };

    LocalAdProvider* AsLocal() override { return this; }

    explicit LocalAdProvider(AdMode mode = AdMode::Ready) : mode_(mode) {}
    ~LocalAdProvider() override;
    LocalAdProvider(const LocalAdProvider&) = delete;
    LocalAdProvider& operator=(const LocalAdProvider&) = delete;

    // "ready", "none" or "fail"; nothing for any other text.
    static std::optional<AdMode> ParseMode(std::string_view text);

    AdMode Mode() const { return mode_; }
    // From now on; a video already playing reports by the mode in force when it ends.
    void SetMode(AdMode mode);

    void Initialize(std::function<void()> onReady) override;
    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;
    // Requested and the package has something to show (not in None mode).
    bool IsBannerShown() const override;
    BannerPosition BannerAt() const { return bannerPosition_; }

    bool IsInterstitialReady() const override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    bool IsRewardedReady() const override;
    void ShowRewarded(std::function<void(bool)> onComplete) override;

    Showing Current() const { return showing_; }
    // Real seconds since the full-screen advertisement began (0 when none shows).
    double ShownSeconds() const { return shownSeconds_; }
    // An interstitial shows and may be closed now.
    bool CanClose() const;
    // Whole seconds left of the rewarded video's countdown, rounded up (0 when none plays).
    int RewardedSecondsLeft() const;
    // The player closes the full-screen advertisement: an interstitial once it may be closed,
    // a rewarded video at any time (early: no reward). False when nothing was closed.
    bool Close();

    Event<>& Changed() { return changed_; }

    int InterstitialsShown() const { return interstitialsShown_; }
    int RewardedShown() const { return rewardedShown_; }

private:
    void Begin(Showing showing);
    void OnFrame();
    void Finish(bool earned);

    AdMode mode_;
    bool bannerRequested_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    Showing showing_ = Showing::Nothing;
    double shownSeconds_ = 0;
    std::function<void()> onClosed_;
    std::function<void(bool)> onComplete_;
    Event<>::Subscription frames_;
    Event<> changed_;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
};

}  // namespace sevenfold
