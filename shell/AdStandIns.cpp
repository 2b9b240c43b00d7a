#include "shell/AdStandIns.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/Services.hpp"

namespace sevenfold {
namespace {

// Does nothing when the reference is empty or the element is already in the wanted state, so
// calling it on every refresh causes no needless activation change.
void SetShown(const WeakRef<Element>& element, bool shown) {
    if (Element* target = element.Get(); target != nullptr && target->ActiveSelf() != shown) {
        target->SetActive(shown);
    }
}

}  // namespace

LocalAdProvider* AdStandIns::Provider() {
    return Services::Ads().AsLocal();
}

void AdStandIns::Awake() {
    SingleReference<AdStandIns>::Awake();
    // The base Awake may leave this object no longer alive; returning here keeps it from adding
    // listeners.
    if (!IsAlive()) {
        return;
    }
    if (Button* close = interstitialClose.Get()) {
        // The provider is looked up at each click rather than captured, so the tap reaches
        // whichever package is installed then.
        Listen(close->OnClick(), [] {
            if (LocalAdProvider* ads = Provider()) {
                ads->Close();
            }
        });
    }
    if (Button* close = rewardedClose.Get()) {
        Listen(close->OnClick(), [] {
            if (LocalAdProvider* ads = Provider()) {
                ads->Close();
            }
        });
    }
    // The package tells of every change (every frame while a full-screen stand-in shows);
    // between changes there is nothing to follow.
    if (LocalAdProvider* ads = Provider()) {
        Listen(ads->Changed(), [this] { ResumeUpdates(); });
    }
    // Changed reports later changes only, so the state at start-up is read once here.
    Refresh();
}

void AdStandIns::Start() {
    Engine::Current().KeepAcrossLoads(GetElement());
}

void AdStandIns::Update() {
    Refresh();
    PauseUpdates();
}

bool AdStandIns::IsAnimating() const {
    const LocalAdProvider* ads = Provider();
    return ads != nullptr && ads->Current() != LocalAdProvider::Showing::Nothing;
}

void AdStandIns::Refresh() {
    const LocalAdProvider* ads = Provider();
    const auto showing = ads ? ads->Current() : LocalAdProvider::Showing::Nothing;
    SetShown(banner, ads != nullptr && ads->IsBannerShown());
    SetShown(interstitial, showing == LocalAdProvider::Showing::Interstitial);
    SetShown(rewarded, showing == LocalAdProvider::Showing::Rewarded);
    if (Button* close = interstitialClose.Get()) {
        close->SetInteractable(ads != nullptr && ads->CanClose());
    }
    // Showing can be Rewarded only when ads is non-null, which is why the text below uses ads
    // without another check.
    if (Text* countdown = rewardedCountdown.Get();
        countdown != nullptr && showing == LocalAdProvider::Showing::Rewarded) {
        countdown->SetText(std::to_string(ads->RewardedSecondsLeft()));
    }
}

}  // namespace sevenfold
