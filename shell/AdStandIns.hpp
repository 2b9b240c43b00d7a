#pragma once

#include "platform/Button.hpp"
#include "platform/Text.hpp"
#include "platform/WeakRef.hpp"
#include "widgets/SingleReference.hpp"

namespace sevenfold {

class LocalAdProvider;

// Shows the local advertising package's stand-ins (LocalAdProvider, when it is the installed
// package): the banner strip while a banner is shown, the full-screen interstitial with its
// close control (tappable once the package lets it close), and the full-screen rewarded video
// with its countdown and close control (closing early earns nothing). One for the run: before
// its first frame it keeps its element alive across screen loads, so put it on a root of its
// own drawn above the screen. The elements follow the package in the Update phase of the frame
// after each of its changes (or of the same frame, when the change comes before that phase);
// while a full-screen stand-in shows, the frame loop keeps running so that its real-time
// countdown advances.
class AdStandIns : public SingleReference<AdStandIns> {
public:
    // Editor values; each may be absent.
    WeakRef<Element> banner;
    WeakRef<Element> interstitial;
    WeakRef<Button> interstitialClose;
    WeakRef<Element> rewarded;
    WeakRef<Button> rewardedClose;
    // Whole seconds left of the video.
    WeakRef<Text> rewardedCountdown;

    bool IsAnimating() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static LocalAdProvider* Provider();
    void Refresh();
};

}  // namespace sevenfold
