#pragma once

#include <functional>

#include "widgets/SingleReference.hpp"

namespace sevenfold {

// The game's layer over the advertising package (Services::Ads()). One for the run: before its
// first frame it keeps its element alive across screen loads (a copy brought by a reloaded
// screen destroys itself at creation), keeps the screen from sleeping, initialises the package
// with ShowBannerAd as its completion and starts counting whole seconds of real time.
//
// The count is read from the real-time clock (Time::RealTime) rather than ticked by a routine
// waiting a second at a time: nothing on screen shows it, so a window with nothing else to do
// need not wake each second for it. adCounter holds the whole seconds since the count began,
// refreshed in every frame's Update phase and whenever ShowInterstitialAd judges a request;
// the first second is counted one second after the manager's first frame.
//
// Interstitials are rationed: ShowInterstitialAd is honoured only when adCounter has reached
// adShowDuration and the package has one ready; then the counter restarts from 0 and the next
// gap is drawn uniformly from 5 to 9 seconds. Refused requests change nothing.
class AdsManager : public SingleReference<AdsManager> {
public:
    static constexpr int kDefaultFirstDuration = 30;
    static constexpr int kMinRedrawnDuration = 5;
    static constexpr int kMaxRedrawnDuration = 9;

    // Whole seconds of real time counted since the start or the last interstitial.
    int adCounter = 0;
    // Editor value: counted seconds before the first interstitial (later ones are drawn). A
    // negative value is reported and replaced by the default.
    int adShowDuration = kDefaultFirstDuration;

    void ShowBannerAd();
    void HideBannerAd();
    void ShowInterstitialAd();
    void SetDuration(int duration) { adShowDuration = duration; }
    // Hides the banner and shows a rewarded video; completeMethod(true) when the reward was
    // earned, (false) otherwise, in the services phase of a later frame. Callers ask
    // IsRewardedReady first and bring the banner back at the end of their reward.
    void ShowRewardedAd(std::function<void(bool)> completeMethod);
    static bool IsRewardedReady();

protected:
    void Awake() override;
    void Start() override;

private:
    void Update() override;
    // adCounter from the real-time clock: the whole seconds since the start, less those that
    // had passed at the last reset. The seconds stay on the start's grid, as a counter adding
    // one every second from the start would, so a reset does not move the next step.
    void Count();
    int SecondsSinceStart() const;

    // Real time (Time::RealTime) of the start.
    double startedAt_ = 0;
    // SecondsSinceStart at the last reset of the count.
    int secondsAtReset_ = 0;
};

}  // namespace sevenfold
