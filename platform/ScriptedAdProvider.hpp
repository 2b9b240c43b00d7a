#pragma once

#include <functional>
#include <vector>

#include "platform/AdProvider.hpp"

namespace sevenfold {

// An advertising package that shows nothing and answers as scripted. With auto-answer on (the
// default) every callback is delivered in the next frame's services phase; with it off, the
// callbacks wait until the test delivers them (FinishInitialize, CloseInterstitial,
// FinishRewarded). Readiness stays as set, so a ready package stays ready after a show.
class ScriptedAdProvider : public AdProvider {
public:
    void Initialize(std::function<void()> onReady) override;
    void ShowBanner(BannerPosition position) override;
    void HideBanner() override { bannerShown_ = false; }
    bool IsBannerShown() const override { return bannerShown_; }
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial(std::function<void()> onClosed) override;
    bool IsRewardedReady() const override { return rewardedReady_; }
    void ShowRewarded(std::function<void(bool)> onComplete) override;

    void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }
    void SetRewardedReady(bool ready) { rewardedReady_ = ready; }
    // Whether the next rewarded videos are watched to the end.
    void SetRewardEarned(bool earned) { rewardEarned_ = earned; }
    void SetAutoAnswer(bool autoAnswer) { autoAnswer_ = autoAnswer; }

    // Deliver the waiting callbacks (auto-answer off); each is posted to the next frame.
    void FinishInitialize();
    void CloseInterstitial();
    void FinishRewarded(bool earned);

    int InitializeCount() const { return initializeCount_; }
    int InterstitialsShown() const { return interstitialsShown_; }
    int RewardedShown() const { return rewardedShown_; }
    BannerPosition BannerAt() const { return bannerPosition_; }

private:
    void Deliver(std::function<void()> callback);

    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    bool rewardEarned_ = true;
    bool autoAnswer_ = true;
    int initializeCount_ = 0;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
    std::vector<std::function<void()>> waitingInitialize_;
    std::vector<std::function<void()>> waitingInterstitial_;
    std::vector<std::function<void(bool)>> waitingRewarded_;
};

}  // namespace sevenfold
