#pragma once

#include <functional>

namespace sevenfold {

class LocalAdProvider;

enum class BannerPosition { Bottom, Top };

// The advertising package: a banner, full-screen interstitials and rewarded videos. Every
// callback runs once, on the main thread, in the services phase of a later frame (never inside
// the call that asked for it).
class AdProvider {
public:
    virtual ~AdProvider() = default;

    // onReady runs once the package can serve advertisements.
    virtual void Initialize(std::function<void()> onReady) = 0;
    // Shows the standard banner and keeps it until hidden; repeating is harmless.
    virtual void ShowBanner(BannerPosition position) = 0;
    // Removes the banner; harmless when none is shown.
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;

    // True only when an interstitial can be shown at once.
    virtual bool IsInterstitialReady() const = 0;
    // onClosed runs when the player has closed it (at once, when none was ready).
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;

    virtual bool IsRewardedReady() const = 0;
    // onComplete(true) when the reward was earned, (false) when not or when none was ready.
    virtual void ShowRewarded(std::function<void(bool)> onComplete) = 0;

    // The local package's stand-ins ask every frame whether it is the one installed.
    virtual LocalAdProvider* AsLocal() { return nullptr; }
};

}  // namespace sevenfold
