// The local advertising package: readiness and outcome by mode, the interstitial that may be
// closed after 2 s of real time, the rewarded video's 5 s countdown, and answers that always come
// in a later frame.

#include <gtest/gtest.h>

#include <optional>

#include "platform/HeadlessRunner.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

class LocalAdProviderTest : public ::testing::Test {
protected:
    // Starts a rewarded video and returns where its answer will be written.
    std::optional<bool>& Watch() {
        answer.reset();
        ads.ShowRewarded([this](bool earned) { answer = earned; });
        return answer;
    }

    HeadlessRunner runner{0.1f};
    LocalAdProvider ads;
    std::optional<bool> answer;
};

TEST_F(LocalAdProviderTest, ModesDecideReadinessAndTheReward) {
    struct Case {
        const char* text;
        AdMode mode;
        bool ready;
        bool banner;
        bool earned;
    };
    for (const Case& c : {Case{"ready", AdMode::Ready, true, true, true},
                          Case{"none", AdMode::None, false, false, false},
                          Case{"fail", AdMode::Fail, true, true, false}}) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(LocalAdProvider::ParseMode(c.text), c.mode);
        ads.SetMode(c.mode);
        ads.ShowBanner(BannerPosition::Bottom);
        EXPECT_EQ(ads.IsBannerShown(), c.banner);
        EXPECT_EQ(ads.IsInterstitialReady(), c.ready);
        EXPECT_EQ(ads.IsRewardedReady(), c.ready);
        Watch();
        EXPECT_EQ(ads.Current() == LocalAdProvider::Showing::Rewarded, c.ready);
        runner.Advance(LocalAdProvider::kRewardedSeconds + 0.2f);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.earned);
        EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Nothing);
    }
    EXPECT_EQ(LocalAdProvider::ParseMode("Ready"), std::nullopt);
    EXPECT_EQ(LocalAdProvider::ParseMode(""), std::nullopt);
}

TEST_F(LocalAdProviderTest, TheVideoCountsDownOnRealTimeAndAnEarlyCloseEarnsNothing) {
    Time::SetTimeScale(0);
    runner.Frame();
    Watch();
    EXPECT_EQ(ads.RewardedSecondsLeft(), 5);
    EXPECT_FALSE(ads.IsRewardedReady()) << "one full-screen advertisement at a time";
    runner.Advance(2.05f);
    EXPECT_EQ(ads.RewardedSecondsLeft(), 3);
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(ads.Close());
    EXPECT_FALSE(answer.has_value()) << "answers come in a later frame";
    runner.Frame();
    EXPECT_EQ(answer, false);

    Watch();
    runner.Advance(4.9f);
    EXPECT_FALSE(answer.has_value());
    runner.Advance(0.3f);
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(ads.Close());
}

TEST_F(LocalAdProviderTest, AnInterstitialClosesOnlyAfterTwoSeconds) {
    int closed = 0;
    ads.ShowInterstitial([&closed] { ++closed; });
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    runner.Advance(1.9f);
    EXPECT_FALSE(ads.CanClose());
    EXPECT_FALSE(ads.Close());
    runner.Advance(0.2f);
    EXPECT_TRUE(ads.CanClose());
    // It stays until the player closes it.
    runner.Advance(10);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(ads.Close());
    runner.Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.InterstitialsShown(), 1);

    // Nothing ready, or something already showing: answered at once, in the next frame.
    ads.SetMode(AdMode::None);
    ads.ShowInterstitial([&closed] { ++closed; });
    Watch();
    runner.Frame();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(ads.InterstitialsShown(), 1);
}

}  // namespace
}  // namespace sevenfold
