#pragma once

#include <string>
#include <vector>

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/WeakRef.hpp"
#include "progress/Price.hpp"

namespace sevenfold {

class RewardedUIDialogue;
class ThemePanel;

// The purchase control of one item. It shows exactly one of its controls: `watchAds` for an Ads
// price, `buy` for a Coins price the balance covers, `getCoins` for one it does not, `loading`
// for any other price type; and raises PurchaseComplete once the item is paid for. The host
// records the purchase.
//
// Rewarded videos (through AdsManager, only when one is ready; else `adsWarningPanel` shows):
// - watchAds: each video that reports success counts one toward the item's stored progress
//   (rewardedGame; never on the tap, never for a failed or closed video), then 0.15 s of real
//   time later game time runs again and the banner returns;
// - getCoins: after a successful video and 0.15 s of real time, AdsReward coins are added and
//   the controls re-evaluated; with boosterVariant set, `buy` shows as soon as the video
//   succeeds and the coins come 0.15 s later without re-evaluation.
// A reward already earned is never lost: when the control is hidden or destroyed before its
// 0.15 s have passed the reward is given at once, and a video that ends after the control is
// gone still counts its progress or its coins.
class MonetizeButton : public Component {
public:
    static constexpr int AdsReward = 10;
    // Real seconds between a successful video and its reward.
    static constexpr float kRewardDelaySeconds = 0.15f;

    // Editor values. The three buttons are wired at creation to OnBuyClick, OnWatchAdsClick and
    // the get-coins path (the confirmation when one is set, else the video at once).
    WeakRef<Button> buy;
    WeakRef<Button> watchAds;
    WeakRef<Button> getCoins;
    WeakRef<Element> loading;
    WeakRef<Element> adsWarningPanel;
    // Closes adsWarningPanel (WarningPanelClose); may be absent.
    WeakRef<Button> adsWarningClose;
    // Asked before a video for coins; may be absent.
    WeakRef<RewardedUIDialogue> confirmWatchDialogue;
    // The booster panel's get-coins behaviour (BoosterWatchADS) instead of OnGetCoinsClick.
    bool boosterVariant = false;
    // The theme panel this control sells for; may be absent. Every reward sets
    // ThemePanel::watchAds; a video through watchAds also refreshes this panel's buttons when
    // its delay has passed.
    WeakRef<ThemePanel> themePanel;

    // Raised when the item has been paid for, synchronously inside the operation that paid.
    Event<> PurchaseComplete;

    const std::string& Item() const { return item; }
    const sevenfold::Price& Price() const { return price; }

    void UpdateButtons();
    // Sets Item and Price and re-evaluates the controls; completes at once (before returning)
    // when the stored progress already reaches the price's value (so a free item completes).
    void SetPrice(std::string item, const sevenfold::Price& price);
    int PurchaseProgress() const;
    void SetPurchaseProgress(int value);

    // Counts one watched advertisement and completes the purchase when the progress reaches
    // the price; ends with UpdateButtons.
    void rewardedGame();
    // Hides every control.
    void panelClose();
    // Pays with coins. Refused (nothing paid, nothing recorded, the controls re-evaluated) when
    // the price is not a Coins price the balance covers.
    void OnBuyClick();
    void OnWatchAdsClick();
    void ADSRewarded(bool ads);
    void OnGetCoinsClick();
    void GoldRewarded(bool ads);
    void BoosterWatchADS();
    void BoosterRewarded(bool ads);
    void WarningPanelClose();
    // The get-coins video of this control: BoosterWatchADS or OnGetCoinsClick.
    void WatchForCoins();
    // Rewarded videos asked for by this control and not yet answered.
    bool IsVideoPending() const { return videosPending > 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Reward { Ads, Gold, Booster };

    void OnGetCoinsTap();
    // Asks for a video whose answer goes to `answer` while this control lives.
    void WatchVideo(void (MonetizeButton::*answer)(bool), bool countsCoins);
    void StartReward(Reward reward);
    TimedRoutine RewardDelay(Reward reward);
    void GiveReward(Reward reward, bool updateButtons);

    std::string item;
    sevenfold::Price price;
    int videosPending = 0;
    // Rewards earned and waiting for their delay, in order.
    std::vector<Reward> rewardsDue;
};

}  // namespace sevenfold
