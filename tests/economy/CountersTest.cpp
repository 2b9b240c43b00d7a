/*
 * Checks that the score, best-score and coins labels follow the player's progress, and that the
 * best score also reaches the store. Tests set up game states and the current game id in
 * UserProgress, then call Load, which builds one screen holding the three counters. Later changes
 * to the state, the current id or the coins must show in the labels at once, without a frame being
 * run. The in-memory store and the progress instance are fresh for each test, so nothing carries
 * over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ProgressFixture.hpp"
#include "economy/CoinsCounter.hpp"
#include "economy/ScoreCounter.hpp"
#include "economy/TopScoreCounter.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Text.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {
namespace {

// A screen with the three counters on labels that start out reading "-".
class CountersTest : public ProgressFixture {
protected:
    void Load() {
        runner.Register("Counters", [](Screen& screen) {
            Element& canvas = screen.CreateCanvas("Canvas");
            Add<ScoreCounter>(canvas, "Score");
            Add<TopScoreCounter>(canvas, "Best");
            Add<CoinsCounter>(canvas, "Coins");
        });
        runner.Load("Counters");
    }

    template <typename Counter>
    static void Add(Element& parent, std::string name) {
        Element& element = parent.CreateChild(std::move(name));
        // The "-" stays readable until a counter writes, which lets a test tell an untouched label
        // from one showing 0.
        element.AddComponent<Text>().SetText("-");
        element.AddComponent<Counter>();
    }

    std::string Shown(std::string_view path) const {
        return runner.Find<Text>("Canvas/" + std::string(path))->Value();
    }

    // The order of the two SetScore calls matters: the state keeps the highest score it has seen,
    // so 30 then 4 leaves a score of 4 and a best of 30.
    static std::shared_ptr<GameState> Register(const std::string& id, int score, int top) {
        auto state = std::make_shared<GameState>();
        state->SetScore(top);
        state->SetScore(score);
        UserProgress::Current().SetGameState(id, state);
        return state;
    }

    HeadlessRunner runner;
};

TEST_F(CountersTest, LabelsFollowTheCurrentGameAndWriteBestScore) {
    auto classic = Register("Classic", 4, 30);
    UserProgress::Current().SetCurrentGameId("Classic");
    Load();
    EXPECT_EQ(Shown("Score"), "4");
    EXPECT_EQ(Shown("Best"), "30");
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 30);

    classic->SetScore(35);
    EXPECT_EQ(Shown("Score"), "35");
    EXPECT_EQ(Shown("Best"), "35");
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 35);

    // Another game becomes current: the counters follow its state and forget the old one.
    auto tall = Register("Tall", 2, 12);
    UserProgress::Current().SetCurrentGameId("Tall");
    EXPECT_EQ(Shown("Score"), "2");
    EXPECT_EQ(Shown("Best"), "12");
    // The stored best drops from 35 to 12, because it belongs to the current game and is not a
    // maximum over all games.
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 12);
    classic->SetScore(50);
    EXPECT_EQ(Shown("Score"), "2");
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 12);
}

TEST_F(CountersTest, AGameWithoutStateLeavesLabelsAndStoreAlone) {
    UserProgress::Current().SetCurrentGameId("Unplayed");
    Load();
    EXPECT_EQ(Shown("Score"), "-");
    EXPECT_EQ(Shown("Best"), "-");
    EXPECT_FALSE(store.HasKey(StoreKeys::BestScore));
}

TEST_F(CountersTest, CoinsFollowTheBalance) {
    UserProgress::Current().SetCoins(7);
    Load();
    EXPECT_EQ(Shown("Coins"), "7");
    UserProgress::Current().SetCoins(12);
    EXPECT_EQ(Shown("Coins"), "12");
}

TEST_F(CountersTest, DestroyedCountersStopListening) {
    auto classic = Register("Classic", 1, 1);
    UserProgress::Current().SetCurrentGameId("Classic");
    Load();
    runner.Find("Canvas")->Destroy();
    runner.Frame();
    EXPECT_EQ(classic->StateUpdate.SubscriberCount(), 0u);
    classic->SetScore(9);
    UserProgress::Current().SetCoins(3);
    // Loading wrote 1; a best-score counter still listening would have replaced it with 9.
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 1);
}

}  // namespace
}  // namespace sevenfold
