// Escape on the described game screen: it closes the topmost closable panel, and with none
// open it opens the pause screen.

#include <gtest/gtest.h>

#include "common/ShellScreenFixture.hpp"
#include "platform/Animator.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Time.hpp"
#include "platform/Toggle.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold::testing {
namespace {

class EscapeKeyTest : public ShellScreenFixture {
protected:
    // Queuing the key does nothing visible by itself; the frame that follows handles it. Each call
    // is one press, so a test can tell what a single press closes.
    void Escape() {
        runner.GetEngine().QueueKeyDown(Key::Escape);
        runner.Frame();
    }
};

TEST_F(EscapeKeyTest, OpensThePauseScreenAndClosesItAgain) {
    LoadShipped();
    Escape();
    EXPECT_TRUE(Shown("PausePanel"));
    // The pause button is a toggle that has to follow the panel even when the key opens or closes
    // it. Left on after closing, it would need two taps to open the panel again.
    EXPECT_TRUE(Named<Toggle>("PauseButton")->IsOn());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Escape();
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(Named<Toggle>("PauseButton")->IsOn()) << "one tap opens it again";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Tap("PauseButton");
    EXPECT_TRUE(Shown("PausePanel"));
}

TEST_F(EscapeKeyTest, ClosesTheBoosterPanelGivingTheBoardAndGameTimeBack) {
    // The record lists no purchased items, so the booster button has no stock and its tap opens
    // the purchase panel instead of arming.
    store.SetString(StoreKeys::UserProgress, R"({"currentGameId":"Classic"})");
    ResetInstances();
    LoadShipped();
    Tap("Booster_ClearBrick");
    ASSERT_TRUE(Shown("BoostersPanel"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Escape();
    EXPECT_FALSE(Shown("BoostersPanel"));
    // One press must act once: if it also counted as a press with no panel open, the pause screen
    // would come up right behind.
    EXPECT_FALSE(Shown("PausePanel")) << "the key closed the panel only";
    EXPECT_FALSE(Selector().CurrentGame()->IsBoosterSelected());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Selector().CurrentGame()->fieldAnimator->CurrentClip(), "Big");
}

TEST_F(EscapeKeyTest, ClosesTheThemePanelKeepingTheChosenThemeAsItsCloseControlDoes) {
    LoadShipped();
    Tap("ThemesToggle");
    // Picks a theme before the key is pressed, so the checks below can tell keeping the choice
    // from undoing it.
    Tap("ThemeTile1");
    ASSERT_TRUE(Shown("ThemePanel"));
    Escape();
    EXPECT_FALSE(Shown("ThemePanel"));
    EXPECT_FALSE(Shown("PausePanel")) << "the key closed the panel only";
    EXPECT_FALSE(Named<Toggle>("ThemesToggle")->IsOn()) << "one tap opens it again";
    EXPECT_FALSE(Shown("ThemeTile1"));
    // The theme in use and the id in the player's progress are checked separately, as a choice
    // could reach one without the other.
    EXPECT_EQ(ThemeController::Instance().CurrentTheme().name, "Contrast");
    EXPECT_EQ(UserProgress::Current().CurrentThemeId(), "Contrast");
    Tap("ThemesToggle");
    EXPECT_TRUE(Shown("ThemePanel"));
}

TEST_F(EscapeKeyTest, ClosesTheLeaderboardScreenAsItsCloseControlDoes) {
    LoadShipped();
    Tap("LeaderboardButton");
    // Gives the leaderboard 0.3 s to open before the key is pressed.
    runner.Advance(0.3f);
    ASSERT_TRUE(Shown("Leaderboard"));
    // A list fetched meanwhile may have named a new best player.
    store.SetString(StoreKeys::DisplayName, "Ann");
    Escape();
    EXPECT_FALSE(Shown("Leaderboard"));
    EXPECT_FALSE(Shown("PausePanel")) << "the key closed the screen only";
    // The name was stored while the leaderboard was open, so the label shows whether closing by
    // key refreshes it as the close control does.
    EXPECT_EQ(Named<Text>("BestPlayer")->Value(), "BEST PLAYER\nAnn");
    Tap("LeaderboardButton");
    EXPECT_TRUE(Shown("Leaderboard"));
}

}  // namespace
}  // namespace sevenfold::testing
