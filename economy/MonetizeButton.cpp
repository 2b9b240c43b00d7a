/*
 * Sells one item for coins or watched videos and pays out the video rewards. SetPrice stores the
 * item and price that the other operations work on, then shows the fitting control. A tap leads
 * either to a coin payment in OnBuyClick or through WatchVideo to an ad, whose answer returns to
 * ADSRewarded, GoldRewarded or BoosterRewarded. Those hand a reward to StartReward, which queues
 * it in rewardsDue until RewardDelay, or OnDisable if that comes first, pays it through
 * GiveReward.
 */
#include "economy/MonetizeButton.hpp"

#include <algorithm>
#include <utility>

#include "economy/AdsManager.hpp"
#include "economy/RewardedUIDialogue.hpp"
#include "economy/ThemePanel.hpp"
#include "platform/Time.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {
namespace {

void SetShown(const WeakRef<Button>& button, bool shown) {
    if (Button* target = button.Get()) {
        target->GetElement().SetActive(shown);
    }
}

void SetShown(const WeakRef<Element>& element, bool shown) {
    if (Element* target = element.Get()) {
        target->SetActive(shown);
    }
}

void ShowBanner() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowBannerAd();
    }
}

}  // namespace

void MonetizeButton::Awake() {
    if (Button* button = buy.Get()) {
        Listen(button->OnClick(), [this] { OnBuyClick(); });
    }
    if (Button* button = watchAds.Get()) {
        Listen(button->OnClick(), [this] { OnWatchAdsClick(); });
    }
    if (Button* button = getCoins.Get()) {
        Listen(button->OnClick(), [this] { OnGetCoinsTap(); });
    }
    if (Button* button = adsWarningClose.Get()) {
        Listen(button->OnClick(), [this] { WarningPanelClose(); });
    }
}

void MonetizeButton::OnEnable() {
    UpdateButtons();
}

void MonetizeButton::OnDisable() {
    // The delays die with the control; what was earned is given now instead.
    StopAllRoutines();
    // The exchange empties the member before paying, so code reached from a payout cannot find the
    // same reward still queued.
    for (const Reward reward : std::exchange(rewardsDue, {})) {
        GiveReward(reward, false);
    }
}

void MonetizeButton::UpdateButtons() {
    SetShown(buy, false);
    SetShown(getCoins, false);
    SetShown(watchAds, false);
    SetShown(loading, false);
    if (price.type == PriceType::Ads) {
        SetShown(watchAds, true);
    } else if (price.type == PriceType::Coins) {
        // An exact balance is enough: for a price of 50, 50 coins show buy and 49 show getCoins.
        const bool covered = UserProgress::Current().Coins() >= price.value;
        SetShown(covered ? buy : getCoins, true);
    } else {
        SetShown(loading, true);
    }
}

void MonetizeButton::SetPrice(std::string newItem, const sevenfold::Price& newPrice) {
    item = std::move(newItem);
    price = newPrice;
    // Runs before the event below, whose listeners may hide this control and should find the new
    // item and price in place.
    UpdateButtons();
    // The price type plays no part here: a stored progress of 3 completes any price with a value
    // up to 3.
    if (UserProgress::Current().GetItemPurchaseProgress(item) >= price.value) {
        PurchaseComplete.Raise();
    }
}

int MonetizeButton::PurchaseProgress() const {
    return UserProgress::Current().GetItemPurchaseProgress(item);
}

void MonetizeButton::SetPurchaseProgress(int value) {
    UserProgress::Current().SetItemPurchaseProgress(item, value);
}

void MonetizeButton::rewardedGame() {
    SetPurchaseProgress(PurchaseProgress() + 1);
    // With a price of 3 and 2 videos stored, this one makes 3 and completes the purchase; with 1
    // stored it only advances to 2.
    if (PurchaseProgress() >= price.value) {
        PurchaseComplete.Raise();
    }
    UpdateButtons();
}

void MonetizeButton::panelClose() {
    SetShown(buy, false);
    SetShown(getCoins, false);
    SetShown(watchAds, false);
    SetShown(loading, false);
}

void MonetizeButton::OnBuyClick() {
    UserProgress& progress = UserProgress::Current();
    // The balance is checked again because it may have changed since buy was shown. With
    // boosterVariant, buy even appears before the coins arrive, so an early tap can still be
    // short.
    if (price.type != PriceType::Coins || progress.Coins() < price.value) {
        UpdateButtons();
        return;
    }
    // The clamp keeps a negative price from adding coins. The coins are taken before the event, so
    // listeners see the balance after payment.
    progress.SetCoins(progress.Coins() - std::max(price.value, 0));
    PurchaseComplete.Raise();
}

void MonetizeButton::OnWatchAdsClick() {
    WatchVideo(&MonetizeButton::ADSRewarded, false);
}

void MonetizeButton::ADSRewarded(bool ads) {
    if (!ads) {
        return;
    }
    // The delay starts first: a purchase completed by the count may hide this control, which
    // then gives the delayed reward at once.
    StartReward(Reward::Ads);
    rewardedGame();
}

void MonetizeButton::OnGetCoinsClick() {
    WatchVideo(&MonetizeButton::GoldRewarded, true);
}

void MonetizeButton::GoldRewarded(bool ads) {
    if (ads) {
        StartReward(Reward::Gold);
    }
}

void MonetizeButton::BoosterWatchADS() {
    WatchVideo(&MonetizeButton::BoosterRewarded, true);
}

void MonetizeButton::BoosterRewarded(bool ads) {
    if (!ads) {
        return;
    }
    StartReward(Reward::Booster);
    SetShown(getCoins, false);
    SetShown(buy, true);
}

void MonetizeButton::WarningPanelClose() {
    SetShown(adsWarningPanel, false);
}

void MonetizeButton::WatchForCoins() {
    if (boosterVariant) {
        BoosterWatchADS();
    } else {
        OnGetCoinsClick();
    }
}

void MonetizeButton::OnGetCoinsTap() {
    if (RewardedUIDialogue* dialogue = confirmWatchDialogue.Get()) {
        // On confirmation the dialogue calls WatchForCoins on this control, so both branches lead
        // to the same video.
        dialogue->Open(*this);
    } else {
        WatchForCoins();
    }
}

void MonetizeButton::WatchVideo(void (MonetizeButton::*answer)(bool), bool countsCoins) {
    // Further requests are refused until the open one is answered, so repeated taps cannot stack
    // videos.
    if (videosPending > 0) {
        return;
    }
    AdsManager* ads = AdsManager::IsRewardedReady() ? AdsManager::Instance() : nullptr;
    if (ads == nullptr) {
        SetShown(adsWarningPanel, true);
        return;
    }
    // Raised before the request, so even an answer that came inside the call would find its video
    // counted.
    ++videosPending;
    const WeakRef<MonetizeButton> self(this);
    // The item name is copied because the control and its member may be gone when the answer
    // comes; countsCoins then tells which reward is owed.
    ads->ShowRewardedAd([self, answer, countsCoins, owed = item](bool earned) {
        if (MonetizeButton* button = self.Get()) {
            // Lowered before the answer is handled, so code that runs from it may already ask for
            // the next video.
            --button->videosPending;
            (button->*answer)(earned);
            return;
        }
        if (!earned) {
            return;
        }
        // The control went away while the video played: the reward still reaches the player.
        UserProgress& progress = UserProgress::Current();
        if (countsCoins) {
            progress.SetCoins(progress.Coins() + AdsReward);
        } else {
            progress.SetItemPurchaseProgress(owed, progress.GetItemPurchaseProgress(owed) + 1);
        }
        ThemePanel::watchAds = true;
        ShowBanner();
    });
}

void MonetizeButton::StartReward(Reward reward) {
    // Queued before the routine starts, because RewardDelay pays only what it still finds in the
    // queue and OnDisable pays from it too. If the delay cannot run, the entry is taken back and
    // paid at once.
    rewardsDue.push_back(reward);
    if (!IsActiveAndEnabled() || !StartRoutine(RewardDelay(reward)).IsRunning()) {
        rewardsDue.pop_back();
        GiveReward(reward, false);
    }
}

TimedRoutine MonetizeButton::RewardDelay(Reward reward) {
    co_await WaitRealSeconds(kRewardDelaySeconds);
    // Equal rewards are interchangeable, so each routine removes and pays one matching entry.
    // Finding none means OnDisable has already paid it.
    if (const auto due = std::find(rewardsDue.begin(), rewardsDue.end(), reward);
        due != rewardsDue.end()) {
        rewardsDue.erase(due);
        GiveReward(reward, true);
    }
}

void MonetizeButton::GiveReward(Reward reward, bool updateButtons) {
    Time::SetTimeScale(1);
    ThemePanel::watchAds = true;
    // An Ads reward was already counted as progress by rewardedGame, so only the other two add
    // coins: a balance of 35 becomes 45.
    if (reward != Reward::Ads) {
        UserProgress& progress = UserProgress::Current();
        progress.SetCoins(progress.Coins() + AdsReward);
    }
    // Booster is left out because BoosterRewarded has already chosen the control to show.
    if (reward == Reward::Gold && updateButtons) {
        UpdateButtons();
    }
    if (reward == Reward::Ads && updateButtons) {
        if (ThemePanel* panel = themePanel.Get()) {
            panel->UpdateButtons();
        }
    }
    ShowBanner();
}

}  // namespace sevenfold
