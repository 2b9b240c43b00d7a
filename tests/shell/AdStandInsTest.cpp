// The stand-ins of the local advertising package on the top layer: banner, interstitial with a
// close control that works after 2 s, rewarded video with its countdown; one set for the run.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/ProgressFixture.hpp"
#include "common/ScreenKit.hpp"
#include "common/ShellScreenFixture.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/Services.hpp"
#include "shell/AdStandIns.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// Fixture with one hand-built screen: a canvas at order 100 holding the banner and the two
// full-screen windows, wired into an AdStandIns. Tests drive the provider directly, run a frame
// and then look at the elements by path.
class AdStandInsTest : public ProgressFixture {
protected:
    AdStandInsTest() {
        // The provider goes into Services before the screen is loaded, so it is already in place
        // when the component comes to life.
        Services::SetAds(&ads);
        runner.Register("Screen", [](Screen& screen) {
            Element& top = screen.CreateCanvas("Ads", 100);
            AdStandIns& standIns = top.AddComponent<AdStandIns>();
            standIns.banner = &Box(top, "AdBanner", {0, -900}, {1080, 120});
            Element& interstitial = Box(top, "AdInterstitial", {0, 0}, {1080, 1920});
            standIns.interstitial = &interstitial;
            // Each close button is a child of its window, so it goes out of sight with the window
            // and its path starts with the window's name.
            standIns.interstitialClose =
                &Box(interstitial, "AdInterstitialClose", {450, 850}, {120, 120})
                     .AddComponent<Button>();
            Element& rewarded = Box(top, "AdRewarded", {0, 0}, {1080, 1920});
            standIns.rewarded = &rewarded;
            standIns.rewardedClose =
                &Box(rewarded, "AdRewardedClose", {450, 850}, {120, 120}).AddComponent<Button>();
            standIns.rewardedCountdown = &rewarded.CreateChild("Countdown").AddComponent<Text>();
        });
        runner.Load("Screen");
    }
    // A destructor's body runs before the members are destroyed, so Services lets go of the
    // pointer while the provider still exists.
    ~AdStandInsTest() override { Services::SetAds(nullptr); }

    // False covers both a path that finds nothing and an element switched off by itself or by a
    // parent.
    bool Shown(const std::string& path) const {
        const Element* element = runner.Find(path);
        return element != nullptr && element->ActiveInHierarchy();
    }

    LocalAdProvider ads;
    HeadlessRunner runner;
};

TEST_F(AdStandInsTest, TheStandInsFollowThePackageAndTheirCloseControlsWork) {
    EXPECT_FALSE(Shown("Ads/AdBanner"));
    ads.ShowBanner(BannerPosition::Bottom);
    // The provider only changes its own state; the element is looked at after a frame has passed.
    runner.Frame();
    EXPECT_TRUE(Shown("Ads/AdBanner"));

    // A counter rather than a flag, so a callback run twice would fail the check for 1.
    int closed = 0;
    ads.ShowInterstitial([&closed] { ++closed; });
    runner.Frame();
    EXPECT_TRUE(Shown("Ads/AdInterstitial"));
    EXPECT_TRUE(runner.GetEngine().IsAnimating()) << "the window keeps counting";
    runner.Tap("Ads/AdInterstitial/AdInterstitialClose");
    EXPECT_TRUE(Shown("Ads/AdInterstitial")) << "not before 2 s";
    runner.Advance(2);
    runner.Tap("Ads/AdInterstitial/AdInterstitialClose");
    runner.Frame();
    EXPECT_FALSE(Shown("Ads/AdInterstitial"));
    EXPECT_EQ(closed, 1);

    // Starts empty to tell a callback that never ran from one that ran with false; an empty
    // optional does not equal false.
    std::optional<bool> earned;
    ads.ShowRewarded([&earned](bool value) { earned = value; });
    runner.Frame();
    EXPECT_TRUE(Shown("Ads/AdRewarded"));
    EXPECT_EQ(runner.Find<Text>("Ads/AdRewarded/Countdown")->Value(), "5");
    // From 5, 1.5 s leaves about 3.5 and the text reads 4: a part of a second counts as a whole
    // one. Cutting it off would give 3.
    runner.Advance(1.5f);
    EXPECT_EQ(runner.Find<Text>("Ads/AdRewarded/Countdown")->Value(), "4");
    runner.Tap("Ads/AdRewarded/AdRewardedClose");
    runner.Frame();
    EXPECT_FALSE(Shown("Ads/AdRewarded"));
    // The video was closed with seconds still left, so the callback reports that no reward was
    // earned.
    EXPECT_EQ(earned, false);
    // The banner asked for at the start was not hidden by the test, so a banner alone must not
    // keep the engine animating.
    EXPECT_FALSE(runner.GetEngine().IsAnimating());
}

TEST_F(AdStandInsTest, OneSetOfStandInsLivesAcrossLoads) {
    // The registered lambda adds an AdStandIns whenever it runs, so a reload could leave two. The
    // same address afterwards and a single kept root show that the first set stayed and no second
    // one joined it.
    AdStandIns* first = AdStandIns::Instance();
    runner.GetEngine().ReloadScreen();
    runner.Frame();
    EXPECT_EQ(AdStandIns::Instance(), first);
    EXPECT_EQ(runner.GetEngine().KeptRoots().size(), 1u);
    // The set that stayed must still follow the provider after the reload, not merely exist.
    ads.ShowBanner(BannerPosition::Bottom);
    runner.Frame();
    EXPECT_TRUE(Shown("Ads/AdBanner"));
}

// The same stand-ins as the game screen describes them: a fixture of its own could build a
// close control the described screen never shows.
class DescribedAdStandInsTest : public testing::ShellScreenFixture {};

TEST_F(DescribedAdStandInsTest, TheGameScreensFullScreenStandInsCloseWithTheirControls) {
    // Set before loading; with 0 the first change of game is enough to bring up an interstitial.
    firstAdDuration = 0;
    LoadShipped();
    Tap("NextGame");
    runner.Frame();
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    ASSERT_TRUE(Shown("AdInterstitialClose"));
    // The control is visible from the start but not interactable, which is why the tap below
    // leaves the window open.
    EXPECT_FALSE(Named<Button>("AdInterstitialClose")->Interactable());
    Tap("AdInterstitialClose");
    EXPECT_TRUE(Shown("AdInterstitial")) << "not before 2 s";
    runner.Advance(LocalAdProvider::kInterstitialCloseSeconds);
    EXPECT_TRUE(Named<Button>("AdInterstitialClose")->Interactable());
    Tap("AdInterstitialClose");
    runner.Frame();
    EXPECT_FALSE(Shown("AdInterstitial"));
    EXPECT_EQ(ads.InterstitialsShown(), 1);

    // The rewarded window's control works without any wait, unlike the interstitial's.
    ads.ShowRewarded([](bool) {});
    runner.Frame();
    ASSERT_TRUE(Shown("AdRewardedClose"));
    Tap("AdRewardedClose");
    runner.Frame();
    EXPECT_FALSE(Shown("AdRewarded"));
}

}  // namespace
}  // namespace sevenfold
