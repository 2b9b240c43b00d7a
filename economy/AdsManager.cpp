/*
 * Decides when ads appear and keeps the banner out of the way of full-screen ones. Start sets the
 * clock's origin, Update refreshes the count from it, and an interstitial request compares that
 * count with the current gap. Completions reach the manager through weak references, so a late one
 * does nothing once it is gone.
 */
#include "economy/AdsManager.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/RND.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"

namespace sevenfold {

void AdsManager::Awake() {
    SingleReference<AdsManager>::Awake();
    // The base Awake may already have condemned a duplicate, which needs no further setup.
    if (!IsAlive() || GetElement().IsDestroying()) {
        return;
    }
    if (adShowDuration < 0) {
        Log::Warning(GetElement().Path() + ": adShowDuration " + std::to_string(adShowDuration) +
                     " is negative; using " + std::to_string(kDefaultFirstDuration));
        adShowDuration = kDefaultFirstDuration;
    }
}

void AdsManager::Start() {
    Engine::Current().KeepAcrossLoads(GetElement());
    Services::App().SetKeepScreenOn(true);
    const WeakRef<AdsManager> self(this);
    Services::Ads().Initialize([self] {
        if (AdsManager* manager = self.Get()) {
            manager->ShowBannerAd();
        }
    });
    startedAt_ = Time::RealTime();
    secondsAtReset_ = 0;
    adCounter = 0;
}

void AdsManager::Update() {
    Count();
}

int AdsManager::SecondsSinceStart() const {
    return static_cast<int>(std::floor(Time::RealTime() - startedAt_));
}

void AdsManager::Count() {
    // Before Start, startedAt_ is still 0, and the clock's whole reading would count as elapsed
    // time.
    if (HasStarted()) {
        adCounter = SecondsSinceStart() - secondsAtReset_;
    }
}

void AdsManager::ShowBannerAd() {
    Services::Ads().ShowBanner(BannerPosition::Bottom);
}

void AdsManager::HideBannerAd() {
    Services::Ads().HideBanner();
}

void AdsManager::ShowInterstitialAd() {
    AdProvider& ads = Services::Ads();
    Count();
    if (adCounter < adShowDuration || !ads.IsInterstitialReady()) {
        return;
    }
    adCounter = 0;
    // A reset at 42.7 s stores 42, so the count reaches 1 at 43.0 s, only 0.3 s later.
    secondsAtReset_ = SecondsSinceStart();
    adShowDuration = RND::GetInt(kMinRedrawnDuration, kMaxRedrawnDuration, true);
    HideBannerAd();
    const WeakRef<AdsManager> self(this);
    ads.ShowInterstitial([self] {
        if (AdsManager* manager = self.Get()) {
            manager->ShowBannerAd();
        }
    });
}

void AdsManager::ShowRewardedAd(std::function<void(bool)> completeMethod) {
    HideBannerAd();
    Services::Ads().ShowRewarded(std::move(completeMethod));
}

bool AdsManager::IsRewardedReady() {
    return Services::Ads().IsRewardedReady();
}

}  // namespace sevenfold
