// The no-video notice on the game screen: one notice serves every control that asks for a video,
// and its close control closes it whichever of them opened it, giving the screen below back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ShellScreenFixture.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold::testing {
namespace {

class AdsWarningTest : public ShellScreenFixture {};

TEST_F(AdsWarningTest, TheCloseControlClosesTheNoticeWhereverItWasOpened) {
    struct Case {
        const char* name;
        const char* progress;
        bool endTheGame;
        std::vector<std::string> taps;
        // A control of the screen below, reachable again once the notice is closed.
        const char* below;
    };
    const std::string grandBought =
        R"({"coins":0,"purchasedItems":["Grand"],"currentGameId":"Grand"})";
    for (const Case& c : {
             Case{"locked game",
                  R"({"currentGameId":"Tall"})",
                  false,
                  {"GameGetCoins"},
                  "GameGetCoins"},
             Case{"theme panel",
                  R"({"currentGameId":"Classic"})",
                  false,
                  {"ThemesToggle", "ThemeTile2", "ThemeGetCoins"},
                  "ThemeClose"},
             Case{"booster panel, videos",
                  grandBought.c_str(),
                  false,
                  {"Booster_ClearBrickForAd", "BoostersPanel/WatchAds"},
                  "BoostersPanel/Close"},
             Case{"booster panel, coins",
                  grandBought.c_str(),
                  false,
                  {"Booster_ClearBrick", "BoostersPanel/GetCoins"},
                  "BoostersPanel/Close"},
             Case{"last chance",
                  R"({"currentGameId":"Classic"})",
                  true,
                  {"LastChanceButton"},
                  "GameOverRestart"},
         }) {
        SCOPED_TRACE(c.name);
        ads.SetMode(AdMode::Ready);
        store.SetString(StoreKeys::UserProgress, c.progress);
        StoreGame("Classic", {5, 5}, ClassicOneDropFromTheEnd(), {3});
        ResetInstances();
        LoadShipped();
        if (c.endTheGame) {
            ASSERT_EQ(Drop({4, 4}), std::nullopt);
            ASSERT_TRUE(Shown("LastChanceGroup"));
        }
        ads.SetMode(AdMode::None);
        for (const std::string& tap : c.taps) {
            Tap(tap);
        }
        ASSERT_TRUE(Shown("AdsWarning"));
        Tap("AdsWarningClose");
        EXPECT_FALSE(Shown("AdsWarning"));
        Tap(c.below);
    }
}

}  // namespace
}  // namespace sevenfold::testing
