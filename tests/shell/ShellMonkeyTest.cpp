// Random fast taps on every control of the game shell (offers, boosters, panels, the last
// chance, the navigation, the advertisements' close) mixed with taps on the board, drops,
// waits, screen reloads and changes of what the advertising package does. After every step:
// coins are never negative, the stored progress record is the one in memory (no purchase or
// reward shown to the player is lost), and game time is stopped only while something on the
// screen says why (a panel, an armed booster, a game not bought).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/ShellScreenFixture.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr auto kBudget = std::chrono::seconds(5);
#else
constexpr auto kBudget = std::chrono::seconds(10);
#endif

const char* const kControls[] = {
    "GameBuy",
    "GameWatchAds",
    "GameGetCoins",
    "AdsWarningClose",
    "WatchConfirmOk",
    "WatchConfirmCancel",
    "Booster_ClearBrick",
    "Booster_ClearBrickForAd",
    "BoostersPanel/Buy",
    "BoostersPanel/WatchAds",
    "BoostersPanel/GetCoins",
    "BoostersPanel/Close",
    "LastChanceButton",
    "SkipButton",
    "GameOverRestart",
    "PrevGame",
    "NextGame",
    "PauseButton",
    "Resume",
    "Restart",
    "MuteToggle",
    "Link",
    "AdInterstitialClose",
    "AdRewardedClose",
};

class ShellMonkeyTest : public ShellScreenFixture {
protected:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Step(std::ostringstream& trail) {
        const int roll = Below(100);
        if (roll < 45) {
            const char* control = kControls[Below(std::size(kControls))];
            if (Shown(control)) {
                trail << "tap " << control << "\n";
                Tap(control, true);
            }
        } else if (roll < 60) {
            GameController_Merged* game = Selector().CurrentGame();
            const Int2 cell{Below(game->bricksCount.x), Below(game->bricksCount.y)};
            trail << "cell " << cell.x << "," << cell.y << "\n";
            runner.Tap(CellCentre(cell));
        } else if (roll < 72) {
            const Int2 cell{Below(7), Below(7)};
            trail << "drop " << cell.x << "," << cell.y << "\n";
            Drop(cell, Below(4));
        } else if (roll < 85) {
            const int frames = 1 + Below(90);
            trail << "frames " << frames << "\n";
            runner.Frames(frames);
        } else if (roll < 90) {
            trail << "close ad\n";
            ads.Close();
        } else if (roll < 94) {
            static constexpr AdMode kModes[] = {AdMode::Ready, AdMode::Ready, AdMode::None,
                                                AdMode::Fail};
            const AdMode mode = kModes[Below(4)];
            trail << "ads " << static_cast<int>(mode) << "\n";
            ads.SetMode(mode);
        } else if (roll < 97) {
            trail << "reload\n";
            runner.GetEngine().ReloadScreen();
            runner.Frame();
        } else {
            trail << "coins\n";
            UserProgress::Current().SetCoins(UserProgress::Current().Coins() + 20);
        }
    }

    std::optional<std::string> Broken() {
        UserProgress& progress = UserProgress::Current();
        if (progress.Coins() < 0) {
            return "coins below zero: " + std::to_string(progress.Coins());
        }
        if (store.GetString(StoreKeys::UserProgress) != progress.ToJson()) {
            return "the stored record differs from the one in memory";
        }
        if (Time::TimeScale() == 0.0f) {
            const bool why = !Selector().IsCurrentGameBought() || Shown("BoostersPanel") ||
                             Shown("BoostersBlocker") || Shown("PausePanel");
            if (!why) {
                return "game time stopped with nothing showing why";
            }
        }
        return std::nullopt;
    }

    std::mt19937_64 rng;
};

TEST_F(ShellMonkeyTest, NoTapsLeaveTimeStoppedLoseAPurchaseOrMakeCoinsNegative) {
    std::uint64_t seed = std::random_device{}();
    if (const char* fixed = std::getenv("SEVENFOLD_MONKEY_SEED")) {
        seed = std::strtoull(fixed, nullptr, 10);
    }
    rng.seed(seed);
    withConfirmDialogue = true;
    firstAdDuration = 3;
    store.SetString(StoreKeys::UserProgress, R"({"coins":40})");
    ResetInstances();
    LoadShipped();

    const auto end = std::chrono::steady_clock::now() + kBudget;
    int steps = 0;
    std::ostringstream trail;
    while (std::chrono::steady_clock::now() < end) {
        Step(trail);
        ++steps;
        // A time-scale change counts from the next frame.
        runner.Frame();
        if (const auto broken = Broken()) {
            FAIL() << *broken << " after step " << steps << " (seed " << seed << "); last steps:\n"
                   << trail.str().substr(trail.str().size() > 2000 ? trail.str().size() - 2000 : 0);
        }
    }
    RecordProperty("steps", steps);
    RecordProperty("record", UserProgress::Current().ToJson());
}

}  // namespace
}  // namespace sevenfold::testing
