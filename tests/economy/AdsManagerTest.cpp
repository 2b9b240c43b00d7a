// The advertisement manager over the local package: one for the run across screen loads, the
// banner, and interstitials rationed by whole seconds of real time.

#include <gtest/gtest.h>

#include <set>

#include "common/ProgressFixture.hpp"
#include "economy/AdsManager.hpp"
#include "platform/AppServices.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/RND.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

class AdsManagerTest : public ProgressFixture {
protected:
    AdsManagerTest() {
        Services::SetAds(&ads);
        Services::SetApp(&app);
        runner.Register("Screen", [this](Screen& screen) {
            screen.CreateRoot("Ads").AddComponent<AdsManager>().adShowDuration = firstDuration;
        });
    }
    ~AdsManagerTest() override {
        Services::SetAds(nullptr);
        Services::SetApp(nullptr);
    }

    AdsManager& Manager() { return *AdsManager::Instance(); }

    // Closes the interstitial that shows, once it may be closed.
    void CloseInterstitial() {
        runner.Advance(LocalAdProvider::kInterstitialCloseSeconds);
        ASSERT_TRUE(ads.Close());
        runner.Frame();
    }

    HeadlessRunner runner{0.25f};
    LocalAdProvider ads;
    HeadlessApp app;
    int firstDuration = 0;
};

TEST_F(AdsManagerTest, OneManagerLivesAcrossLoadsKeepingTheScreenOnAndTheBanner) {
    runner.Load("Screen");
    runner.Frame();
    EXPECT_TRUE(app.KeepScreenOn());
    EXPECT_TRUE(ads.IsBannerShown());
    AdsManager* first = &Manager();
    runner.Advance(3);
    EXPECT_EQ(first->adCounter, 3);

    runner.GetEngine().ReloadScreen();
    runner.Frame();
    EXPECT_EQ(&Manager(), first);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        {"Ads Has been destroyed. Another instance of AdsManager already exists"}),
              1);
    EXPECT_EQ(runner.GetEngine().Find("Ads")->GetComponents<AdsManager>().size(), 1u);
    runner.Advance(2);
    EXPECT_EQ(first->adCounter, 5);
}

TEST_F(AdsManagerTest, InterstitialsWaitForTheirGapInRealSecondsAndRedrawItFromFiveToNine) {
    firstDuration = 4;
    runner.Load("Screen");
    Time::SetTimeScale(0);  // the count goes on while game time stands still
    runner.Advance(3);
    Manager().ShowInterstitialAd();
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Nothing);
    EXPECT_EQ(Manager().adCounter, 3) << "a refused request resets nothing";
    runner.Advance(1);
    Manager().ShowInterstitialAd();
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    EXPECT_FALSE(ads.IsBannerShown());
    EXPECT_EQ(Manager().adCounter, 0);
    CloseInterstitial();
    EXPECT_TRUE(ads.IsBannerShown());

    std::set<int> gaps;
    for (int round = 0; round < 40; ++round) {
        const int gap = Manager().adShowDuration;
        ASSERT_GE(gap, 5);
        ASSERT_LE(gap, 9);
        gaps.insert(gap);
        // Asking every second: honoured exactly when the counted seconds reach the gap.
        const int counted = Manager().adCounter;
        for (int second = counted; second < gap; ++second) {
            Manager().ShowInterstitialAd();
            ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Nothing) << second;
            runner.Advance(1);
        }
        Manager().ShowInterstitialAd();
        ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
        CloseInterstitial();
    }
    EXPECT_EQ(gaps.size(), 5u);
}

TEST_F(AdsManagerTest, ALongFrameCountsEverySecondItHolds) {
    // A window that slept with nothing to do hands the time slept over in one frame; the
    // seconds in it all count, so the first interstitial is not put off by the sleep.
    firstDuration = 30;
    runner.Load("Screen");
    runner.SetFrameSeconds(40.5f);
    runner.Frame();
    EXPECT_EQ(Manager().adCounter, 40);
    runner.SetFrameSeconds(0.25f);
    Manager().ShowInterstitialAd();
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
}

TEST_F(AdsManagerTest, AResetKeepsTheSecondsOnTheGridOfTheStart) {
    // The count adds one at every whole second from the start: reset a quarter into a second,
    // it reaches 1 three quarters later, not a whole second later.
    firstDuration = 2;
    runner.Load("Screen");  // starts it
    runner.Frames(9);       // 2.25 s after the start
    Manager().ShowInterstitialAd();
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    EXPECT_EQ(Manager().adCounter, 0);
    runner.Frames(2);  // 2.75 s
    EXPECT_EQ(Manager().adCounter, 0);
    runner.Frame();  // 3 s
    EXPECT_EQ(Manager().adCounter, 1);
}

TEST_F(AdsManagerTest, ZeroShowsTheFirstAtOnceAndNothingReadyChangesNothing) {
    runner.Load("Screen");
    Manager().ShowInterstitialAd();
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    CloseInterstitial();

    ads.SetMode(AdMode::None);
    runner.Advance(10);
    const int counted = Manager().adCounter;
    const int gap = Manager().adShowDuration;
    Manager().ShowInterstitialAd();
    EXPECT_EQ(ads.InterstitialsShown(), 1);
    EXPECT_EQ(Manager().adCounter, counted);
    EXPECT_EQ(Manager().adShowDuration, gap);
}

TEST_F(AdsManagerTest, WithoutAManagerInstanceSaysSo) {
    runner.Register("Empty", [](Screen& screen) { screen.CreateRoot("Nothing"); });
    runner.Load("Empty");
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        {"An instance of AdsManager is needed in the scene, but there is none."}),
              1);
}

TEST_F(AdsManagerTest, ANegativeFirstGapIsReportedAndTheDefaultUsed) {
    firstDuration = -5;
    runner.Load("Screen");
    EXPECT_EQ(Manager().adShowDuration, AdsManager::kDefaultFirstDuration);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Ads", "adShowDuration -5"}), 1);
}

}  // namespace
}  // namespace sevenfold
