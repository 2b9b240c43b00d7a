// A game not bought, offered on the game screen: paid with coins, with advertisements (over
// several loads of the screen), or already covered by stored progress; coins earned with videos.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ShellScreenFixture.hpp"
#include "economy/ThemePanel.hpp"
#include "platform/Animator.hpp"
#include "platform/DrawList.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

// Each test writes a progress record, loads the shipped screen on it and then works through taps
// and elapsed time. The prices come from the shipped content: "Tall" costs 150 coins, "Grand"
// three watched videos.
class LockedGameTest : public ShellScreenFixture {
protected:
    // Launches on the given game with the given progress record fields.
    void LaunchOn(const std::string& gameId, const std::string& fields = "") {
        // The fields are pasted in behind the game id, so a non-empty `fields` must begin with a
        // comma: LaunchOn("Tall", ",\"coins\":200") stores {"currentGameId":"Tall","coins":200}.
        // The record replaces the previous one, so coins and purchases do not carry over from an
        // earlier launch.
        store.SetString(StoreKeys::UserProgress,
                        R"({"currentGameId":")" + gameId + "\"" + fields + "}");
        // Comes after the record is stored and before the load, so that a test launching several
        // times starts each time from the new record and not from the objects of the launch
        // before.
        ResetInstances();
        LoadShipped();
    }

    std::string PriceText() const { return Named<Text>("GamePrice")->Value(); }

    // Plays a rewarded video to its end (5 s of real time) and the 0.15 s reward delay after it.
    void WatchToTheEnd() { runner.Advance(LocalAdProvider::kRewardedSeconds + 0.3f); }

    // Needs both the purchase and the removal of the cover, so a false result alone does not tell
    // which of the two is lacking.
    bool Playable() { return Selector().IsCurrentGameBought() && !Shown("Cover/FieldBlocker"); }
};

TEST_F(LockedGameTest, CoinsBuyTheGameWhenTheyCoverItsPrice) {
    LaunchOn("Tall", R"(,"coins":200)");
    EXPECT_FALSE(Playable());
    // Game time stands still while a locked game is on offer.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(PriceText(), "150");
    EXPECT_TRUE(Shown("GameOffer/CoinIcon"));
    EXPECT_FALSE(Shown("GameOffer/AdsIcon"));
    EXPECT_TRUE(Shown("GameBuy"));
    EXPECT_FALSE(Shown("GameGetCoins"));
    EXPECT_EQ(Selector().CurrentGame()->fieldAnimator->CurrentClip(), "Middle");

    Tap("GameBuy");
    // 200 coins less the price of 150.
    EXPECT_EQ(UserProgress::Current().Coins(), 50);
    EXPECT_TRUE(UserProgress::Current().IsItemPurchased("Tall"));
    EXPECT_TRUE(Playable());
    EXPECT_FALSE(Shown("GameOffer"));
    EXPECT_FALSE(Shown("GameOffer"));
    // Time runs on with the next frame after the purchase, not within the tap.
    runner.Frame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Drop({0, 0}), std::nullopt);
    // The purchase must be in the stored record too, or it would be lost at the next start.
    EXPECT_NE(store.GetString(StoreKeys::UserProgress).find(R"("purchasedItems":["Tall"])"),
              std::string::npos);
}

// Everything of the game below the board's cover is dimmed by it alike, the booster buttons
// as the RANKS button and the piece.
TEST_F(LockedGameTest, TheCoverDimsTheBoosterButtonsWithTheRestOfTheGame) {
    LaunchOn("Tall");
    ASSERT_TRUE(Shown("Cover/FieldBlocker"));
    const std::vector<DrawItem>& items = runner.GetEngine().BuildDrawList().Items();
    const auto drawnAt = [&](const Element* element) {
        const auto at = std::find_if(items.begin(), items.end(),
                                     [&](const DrawItem& item) { return item.element == element; });
        // An element that is not drawn gets the index one past the end. It then lies above the
        // cover's index, so the comparison below fails instead of passing unnoticed.
        return at - items.begin();
    };
    const auto cover = drawnAt(runner.Find("Cover/FieldBlocker"));
    for (const char* path :
         {"Shell/BoostersRow/Booster_ClearBrick", "Shell/BoostersRow/Booster_ClearBrick/Icon",
          "Background/LeaderboardButton", "Canvas/PieceArea/Piece/Brick"}) {
        // Items are drawn in list order, so a smaller index means lying under the cover.
        EXPECT_LT(drawnAt(runner.Find(path)), cover) << path;
    }
}

TEST_F(LockedGameTest, VideosForCoinsAddTenEachAfterTheirDelayWhileGameTimeIsStopped) {
    LaunchOn("Tall", R"(,"coins":135)");
    // The flag is static and may still be set from before. Clearing it makes sure that the check
    // further down sees the reward set it.
    ThemePanel::watchAds = false;
    ASSERT_TRUE(Shown("GameGetCoins"));
    Tap("GameGetCoins");
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Rewarded);
    EXPECT_FALSE(ads.IsBannerShown());

    runner.Advance(LocalAdProvider::kRewardedSeconds);
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Nothing);
    // 0.1 s after the video the reward is still due; the next step brings the total to 0.2 s, past
    // the delay of 0.15 s. Game time is stopped throughout, so a delay counted in game time would
    // never end.
    runner.Advance(0.1f);
    EXPECT_EQ(UserProgress::Current().Coins(), 135) << "the reward waits 0.15 s of real time";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    runner.Advance(0.1f);
    EXPECT_EQ(UserProgress::Current().Coins(), 145);
    EXPECT_TRUE(ads.IsBannerShown());
    // Every reward lets the theme panel use the theme it shows, also one for coins.
    EXPECT_TRUE(ThemePanel::watchAds);
    EXPECT_TRUE(Shown("GameGetCoins")) << "145 does not cover 150";
    // No purchase ran time on: the reward routine sets it to 1, the locked game keeps its cover.
    EXPECT_FALSE(Playable());

    // The second reward makes 155 coins, which covers 150. The offer changes from earning coins to
    // buying, and 5 coins are left.
    Tap("GameGetCoins");
    WatchToTheEnd();
    EXPECT_EQ(UserProgress::Current().Coins(), 155);
    EXPECT_TRUE(Shown("GameBuy"));
    Tap("GameBuy");
    EXPECT_EQ(UserProgress::Current().Coins(), 5);
    EXPECT_TRUE(Playable());
}

TEST_F(LockedGameTest, OnlyVideosThatSucceedEarnAndNoneReadyShowsTheWarning) {
    struct Case {
        const char* name;
        AdMode mode;
        bool closeEarly;
        int coins;
        bool warning;
    };
    for (const Case& c : {Case{"watched", AdMode::Ready, false, 10, false},
                          Case{"closed early", AdMode::Ready, true, 0, false},
                          Case{"failed", AdMode::Fail, false, 0, false},
                          Case{"none ready", AdMode::None, false, 0, true}}) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, as the provider belongs to the fixture and would keep the mode
        // of the case before.
        ads.SetMode(c.mode);
        LaunchOn("Tall");
        Tap("GameGetCoins");
        if (c.closeEarly) {
            // One second into a video of five, well before it counts as watched.
            runner.Advance(1);
            EXPECT_TRUE(ads.Close());
        }
        // Runs in every case, also after an early close or a failure, so that a reward wrongly
        // paid late would still be noticed.
        WatchToTheEnd();
        EXPECT_EQ(UserProgress::Current().Coins(), c.coins);
        EXPECT_EQ(Shown("AdsWarning"), c.warning);
        if (c.warning) {
            Tap("AdsWarningClose");
            EXPECT_FALSE(Shown("AdsWarning"));
        }
    }
}

TEST_F(LockedGameTest, AdvertisementsBuyTheGameOverTwoLoadsCountingOnlySuccessfulVideos) {
    LaunchOn("Grand");
    EXPECT_EQ(PriceText(), "3");
    EXPECT_TRUE(Shown("GameOffer/AdsIcon"));
    EXPECT_FALSE(Shown("GameOffer/CoinIcon"));
    ASSERT_TRUE(Shown("GameWatchAds"));

    Tap("GameWatchAds");
    // The tap alone counts nothing.
    EXPECT_EQ(UserProgress::Current().GetItemPurchaseProgress("Grand"), 0);
    // Taps while the video plays do not start another one.
    Tap("GameWatchAds", true);
    EXPECT_EQ(ads.RewardedShown(), 1);
    WatchToTheEnd();
    // One of three videos is counted, so the price shown drops from 3 to 2.
    EXPECT_EQ(UserProgress::Current().GetItemPurchaseProgress("Grand"), 1);
    EXPECT_EQ(PriceText(), "2");

    // A closed video and a failed one count nothing.
    Tap("GameWatchAds");
    // Closed after 3 of its 5 seconds. The frame after the close lets the screen deal with it
    // before the mode is changed for the next attempt.
    runner.Advance(3);
    ads.Close();
    runner.Frame();
    ads.SetMode(AdMode::Fail);
    Tap("GameWatchAds");
    WatchToTheEnd();
    EXPECT_EQ(UserProgress::Current().GetItemPurchaseProgress("Grand"), 1);
    ads.SetMode(AdMode::Ready);

    Tap("GameWatchAds");
    WatchToTheEnd();
    EXPECT_EQ(PriceText(), "1");

    // The progress is stored: the next load of the screen goes on from it.
    runner.GetEngine().ReloadScreen();
    // Runs the reloaded screen for a frame before it is read. Two of three videos are stored, so
    // the game is still locked with 1 to go.
    runner.Frame();
    EXPECT_FALSE(Playable());
    EXPECT_EQ(PriceText(), "1");
    Tap("GameWatchAds");
    WatchToTheEnd();
    EXPECT_TRUE(Playable());
    // The third success completes the price and turns the progress into a single purchase.
    EXPECT_EQ(UserProgress::Current().GetItemsPurchasedCount("Grand"), 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LockedGameTest, StoredProgressThatCoversThePriceBuysTheGameAtLoad) {
    // A value of 3 exactly equals the price, so reaching it is enough. The load makes the purchase
    // by itself, without a tap.
    LaunchOn("Grand", R"(,"purchaseInProgress":[{"item":"Grand","value":3}])");
    EXPECT_TRUE(Playable());
    EXPECT_EQ(UserProgress::Current().GetItemsPurchasedCount("Grand"), 1);
    EXPECT_FALSE(Shown("GameOffer"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Drop({0, 0}), std::nullopt);
}

TEST_F(LockedGameTest, AVideoThatEndsAfterItsControlIsGoneStillPays) {
    LaunchOn("Grand");
    Tap("GameWatchAds");
    runner.Advance(1);
    // The screen that started the video is replaced after 1 s while the video plays on. The reward
    // must reach the progress without the button that asked for it, and the new screen's price
    // must follow.
    runner.GetEngine().ReloadScreen();
    WatchToTheEnd();
    EXPECT_EQ(UserProgress::Current().GetItemPurchaseProgress("Grand"), 1);
    EXPECT_EQ(PriceText(), "2");
}

TEST_F(LockedGameTest, TheConfirmationStartsTheVideoForCoins) {
    // Set before the launch, so that the screen is loaded with the dialogue in place.
    withConfirmDialogue = true;
    LaunchOn("Tall");
    Tap("GameGetCoins");
    EXPECT_TRUE(Shown("WatchConfirm"));
    // The first tap just opens the dialogue; the video waits for the confirmation.
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Nothing);
    Tap("WatchConfirmCancel");
    EXPECT_FALSE(Shown("WatchConfirm"));

    Tap("GameGetCoins");
    Tap("WatchConfirmOk");
    EXPECT_EQ(log.Count(LogLevel::Info, {"OnClickConfirmWatch"}), 1);
    EXPECT_FALSE(Shown("WatchConfirm"));
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Rewarded);
    WatchToTheEnd();
    EXPECT_EQ(UserProgress::Current().Coins(), 10);

    ads.SetMode(AdMode::None);
    Tap("GameGetCoins");
    Tap("WatchConfirmOk");
    EXPECT_TRUE(Shown("AdsWarning"));
    EXPECT_FALSE(Shown("WatchConfirm"));
    // The count stays at 1: with no video ready, confirming shows the warning and does not write
    // the log line again.
    EXPECT_EQ(log.Count(LogLevel::Info, {"OnClickConfirmWatch"}), 1);
}

TEST_F(LockedGameTest, TheNavigationWrapsRoundTheGamesAndAsksForAnInterstitial) {
    // Lets an interstitial come with the first change of game; a long first gap would hold it
    // back.
    firstAdDuration = 0;
    LaunchOn("Classic");
    // Looks the element up at each call, so it reads the label as it is after the change.
    const auto name = [this] { return Named<Text>("GameName")->Value(); };
    EXPECT_EQ(name(), "Classic  5 × 5");
    // "Classic" is the first game, so going back from it wraps to the last one, "Grand".
    Tap("PrevGame");
    EXPECT_EQ(name(), "Grand  7 × 7");
    EXPECT_EQ(UserProgress::Current().CurrentGameId(), "Grand");
    EXPECT_FALSE(Playable());
    EXPECT_TRUE(Shown("GameWatchAds"));
    EXPECT_EQ(Named("BoostersRow")->ChildCount(), 2u);
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // An interstitial can be closed once this time has passed, hence the wait before the close
    // that is asserted.
    runner.Advance(LocalAdProvider::kInterstitialCloseSeconds);
    ASSERT_TRUE(ads.Close());
    runner.Frame();
    Tap("NextGame");
    EXPECT_EQ(name(), "Classic  5 × 5");
    EXPECT_TRUE(Playable());
    runner.Frame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The next interstitial waits for its gap of 5 to 9 counted seconds.
    EXPECT_EQ(ads.InterstitialsShown(), 1);
    // Follows the previous change after a single frame, far inside the gap, so the game changes
    // without another interstitial.
    Tap("NextGame");
    EXPECT_EQ(name(), "Tall  5 × 7");
    EXPECT_EQ(ads.InterstitialsShown(), 1);
}

}  // namespace
}  // namespace sevenfold::testing
