// The last-chance offer after game over on the game screen: its countdown bar on game time,
// the restart option, one grant per load of the screen, late and failed videos, and the board's
// clearing after which play goes on.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/ShellScreenFixture.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

class LastChanceTest : public ShellScreenFixture {
protected:
    // Classic one drop from its end; its last chance clears every brick up to 4.
    void LaunchBeforeGameOver() {
        StoreGame("Classic", {5, 5}, ClassicOneDropFromTheEnd(), {3});
        LoadShipped();
    }
    void EndTheGame() {
        ASSERT_EQ(Drop({4, 4}), std::nullopt);
        ASSERT_TRUE(Selector().CurrentGame()->State()->IsGameOver());
    }
    float BarWidth() const { return Named("LastChanceBar")->Rect().Width(); }
    bool Offered() const { return Shown("LastChanceGroup"); }
    bool RestartOffered() const { return Shown("RestartGroup"); }
    int Bricks() {
        int count = 0;
        for (const int number : Selector().CurrentGame()->State()->GetField()) {
            count += number != 0 ? 1 : 0;
        }
        return count;
    }
    void TapWatch() { Tap("LastChanceButton"); }
};

TEST_F(LastChanceTest, TheBarShrinksOverThreeSecondsOfGameTimeThenOnlyRestartIsLeft) {
    runner.SetFrameSeconds(0.25f);
    LaunchBeforeGameOver();
    EndTheGame();
    ASSERT_TRUE(Shown("GameOver"));
    ASSERT_TRUE(Offered());
    EXPECT_FALSE(RestartOffered());
    EXPECT_TRUE(Shown("Cover/FieldBlocker"));
    const float full = Named<GameOverAds>("GameOver")->maskSize;
    ASSERT_EQ(full, 600.0f);
    // The frame that started the offer took the first quarter second off the bar; each later
    // frame takes another.
    runner.Frames(10);
    EXPECT_FLOAT_EQ(BarWidth(), full / 12);
    runner.Frame();
    EXPECT_EQ(BarWidth(), 0.0f);
    runner.Frame();
    EXPECT_TRUE(Offered());
    runner.Frame();  // 0.1 s of game time after the empty bar
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(RestartOffered());
    EXPECT_EQ(store.GetInt(StoreKeys::LastChanceActive, -1), 0);
}

TEST_F(LastChanceTest, ASuccessfulVideoClearsTheBoardOncePerLoadOfTheScreen) {
    firstAdDuration = 1000;  // no interstitial on the change of game below
    LaunchBeforeGameOver();
    EndTheGame();
    EXPECT_FALSE(Named<BoosterButton>("Booster_ClearBrick")->AcceptsTaps());
    TapWatch();
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Rewarded);
    // The countdown (3 s of game time) is over before the video (5 s): the late video still
    // grants the last chance.
    runner.Advance(4);
    EXPECT_TRUE(RestartOffered());
    runner.Advance(1.2f);
    EXPECT_EQ(store.GetInt(StoreKeys::LastChanceActive, -1), 1);
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_FALSE(Shown("Cover/FieldBlocker"));
    EXPECT_FALSE(Selector().CurrentGame()->State()->IsGameOver());
    // Every brick up to 4 is gone (the whole board of 1s, 2s and the 3), and play goes on.
    EXPECT_EQ(Bricks(), 0);
    EXPECT_TRUE(ads.IsBannerShown());
    EXPECT_TRUE(Named<BoosterButton>("Booster_ClearBrick")->AcceptsTaps());
    runner.Frames(20);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Drop({0, 0}), std::nullopt);

    // A second game over on the same load: restart only, at once.
    GameState& state = *Selector().CurrentGame()->State();
    std::vector<int> field(25, 0);
    for (const auto& [x, y, number] : ClassicOneDropFromTheEnd()) {
        field[static_cast<std::size_t>(GameState::FieldIndex({x, y}, 5))] = number;
    }
    state.SetField(field);
    state.SetNextBricks({3});
    Selector().ChangeGame(0);  // the board is built again from its state
    runner.Frame();
    EndTheGame();
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(RestartOffered());

    // Restarting reloads the screen, which offers the next game a last chance again.
    Tap("GameOverRestart");
    runner.Frame();
    EXPECT_EQ(store.GetInt(StoreKeys::LastChanceActive, -1), 0);
    EXPECT_EQ(Bricks(), 0) << "a new game";
}

TEST_F(LastChanceTest, FailedOrSkippedOffersGrantNothing) {
    struct Case {
        const char* name;
        AdMode mode;
        bool skip;
        bool warning;
    };
    for (const Case& c : {Case{"failed video", AdMode::Fail, false, false},
                          Case{"skipped", AdMode::Ready, true, false},
                          Case{"no video", AdMode::None, false, false}}) {
        SCOPED_TRACE(c.name);
        ads.SetMode(c.mode);
        ResetInstances();
        LaunchBeforeGameOver();
        EndTheGame();
        if (c.mode == AdMode::None) {
            EXPECT_FALSE(Offered());
            EXPECT_TRUE(RestartOffered());
        } else if (c.skip) {
            Tap("SkipButton");
            EXPECT_TRUE(RestartOffered());
            EXPECT_FALSE(Offered());
        } else {
            TapWatch();
        }
        runner.Advance(6);
        EXPECT_TRUE(RestartOffered());
        EXPECT_FALSE(Offered());
        EXPECT_TRUE(Shown("GameOver"));
        EXPECT_EQ(store.GetInt(StoreKeys::LastChanceActive, -1), 0);
        EXPECT_TRUE(Selector().CurrentGame()->State()->IsGameOver());
        EXPECT_EQ(Bricks(), 25);
    }
}

TEST_F(LastChanceTest, NoVideoAtTheTapShowsTheWarningAndEndsTheOffer) {
    LaunchBeforeGameOver();
    EndTheGame();
    ASSERT_TRUE(Offered());
    ads.SetMode(AdMode::None);
    TapWatch();
    EXPECT_TRUE(Shown("AdsWarning"));
    EXPECT_TRUE(RestartOffered());
    EXPECT_FALSE(Offered());
}

TEST_F(LastChanceTest, RestartMarksTheGameOverAndStartsANewOne) {
    StoreGame("Classic", {5, 5}, {{0, 0, 3}, {2, 2, 5}}, {1});
    LoadShipped();
    // The restart control of the game-over screen, used while a game runs.
    Named("GameOver")->SetActive(true);
    Named("RestartGroup")->SetActive(true);
    Tap("GameOverRestart");
    EXPECT_NE(store.GetString("Classic").find("\"isGameOver\":true"), std::string::npos);
    runner.Frame();
    EXPECT_EQ(Bricks(), 0);
    EXPECT_FALSE(Selector().CurrentGame()->State()->IsGameOver());
    EXPECT_FALSE(Shown("GameOver"));
}

TEST_F(LastChanceTest, ARestartAfterGameOverAsksForAnInterstitial) {
    firstAdDuration = 2;
    ads.SetMode(AdMode::None);  // no offer: the restart option at once
    LaunchBeforeGameOver();
    EndTheGame();
    ads.SetMode(AdMode::Ready);
    runner.Advance(2.1f);
    Tap("GameOverRestart");
    runner.Frame();
    EXPECT_EQ(ads.Current(), LocalAdProvider::Showing::Interstitial);
    EXPECT_EQ(Bricks(), 0);
    EXPECT_FALSE(ads.IsBannerShown());
    runner.Advance(2);
    ASSERT_TRUE(ads.Close());
    runner.Frame();
    EXPECT_TRUE(ads.IsBannerShown());

    // A restart of a running game is no moment for an advertisement.
    runner.Advance(10);
    Named("GameOver")->SetActive(true);
    Named("RestartGroup")->SetActive(true);
    Tap("GameOverRestart");
    runner.Frame();
    EXPECT_EQ(ads.InterstitialsShown(), 1);
}

}  // namespace
}  // namespace sevenfold::testing
