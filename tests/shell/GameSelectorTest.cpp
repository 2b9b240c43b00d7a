/*
 * Starts the game screen from a prepared store and checks which game comes up, whether it can be
 * played, and what reaches the labels, the mixer and the store. Each test writes its records first
 * and calls LoadShipped afterwards, because the results under test come from what the load finds
 * there. The tests with several cases share one store across their passes, so they overwrite what
 * an earlier pass left behind. Moves go through Drop, which yields nothing on success and the
 * reason as text when the move is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/GameScreenFixture.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"
#include "sound/SfxMixer.hpp"

namespace sevenfold::testing {
namespace {

class GameSelectorTest : public GameScreenFixture {};

TEST_F(GameSelectorTest, PlaysThePresetNamedByTheStoredGameIdElseTheFirst) {
    struct Case {
        const char* storedId;
        const char* chosen;
        int index;
    };
    // The match is exact: "classic" differs from "Classic" only in case and still falls back to
    // index 0, just as the unknown "Retired" does.
    for (const Case& c :
         {Case{"", "Classic", 0}, Case{"Grand", "Grand", 2}, Case{"Tall", "Tall", 1},
          Case{"Retired", "Classic", 0}, Case{"classic", "Classic", 0}}) {
        SCOPED_TRACE(c.storedId);
        store.SetString(StoreKeys::UserProgress,
                        std::string(R"({"currentGameId":")") + c.storedId + "\"}");
        // Set to 1 so that the 0 expected below has to come from the load.
        store.SetInt(StoreKeys::LastChanceActive, 1);
        ResetInstances();
        // Drops earlier lines, so the counts below cover this case's load alone.
        log.lines.clear();
        LoadShipped();

        EXPECT_EQ(Selector().CurrentGameIndex(), c.index);
        EXPECT_EQ(Selector().CurrentPreset().name, c.chosen);
        ASSERT_NE(Selector().CurrentGame(), nullptr);
        // The board object is a root of its own, named with the game id, and keys the save.
        EXPECT_EQ(Selector().CurrentGame()->GetElement().Parent(), nullptr);
        EXPECT_EQ(Selector().CurrentGame()->GameId(), c.chosen);
        EXPECT_EQ(Selector().CurrentGame()->HighlightSortingOrder(), GameScreen::kHighlightOrder);
        // The fallback is written back too: a stored "Retired" reads "Classic" after the load.
        EXPECT_NE(store.GetString(StoreKeys::UserProgress)
                      .find(std::string(R"("currentGameId":")") + c.chosen + "\""),
                  std::string::npos);
        EXPECT_EQ(store.GetInt(StoreKeys::LastChanceActive, -1), 0);
        // An id of no game is the store's, not the content's: no file is missed for it.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"ThemesCollection"}), 0);
    }
}

TEST_F(GameSelectorTest, AGameNotBoughtIsCoveredWithTimeStopped) {
    struct Case {
        const char* gameId;
        bool purchased;
        bool playable;
    };
    // Classic is playable without a purchase; Tall needs its id in purchasedItems, so it appears
    // both ways.
    for (const Case& c : {Case{"Classic", false, true}, Case{"Tall", false, false},
                          Case{"Tall", true, true}, Case{"Grand", false, false}}) {
        SCOPED_TRACE(std::string(c.gameId) + (c.purchased ? " purchased" : ""));
        store.SetString(StoreKeys::UserProgress,
                        std::string(R"({"currentGameId":")") + c.gameId +
                            R"(","purchasedItems":[)" +
                            (c.purchased ? std::string("\"") + c.gameId + "\"" : "") + "]}");
        // The game id is also the key of the saved board, and Tall comes up twice, so the earlier
        // record is replaced before loading.
        store.SetString(c.gameId, "");
        ResetInstances();
        LoadShipped();

        EXPECT_EQ(Selector().IsCurrentGameBought(), c.playable);
        EXPECT_EQ(runner.Find("Cover/FieldBlocker")->ActiveSelf(), !c.playable);
        EXPECT_EQ(Time::TimeScale(), c.playable ? 1.0f : 0.0f);
        const auto dropped = Drop({0, 0});
        EXPECT_EQ(!dropped.has_value(), c.playable) << dropped.value_or("dropped");
        const auto& state = Selector().CurrentGame()->State();
        // Cell 0 of the field is {0, 0}, the drop's target: non-zero means the brick landed.
        EXPECT_EQ(state->GetField()[0] != 0, c.playable);
    }
}

TEST_F(GameSelectorTest, TheStoredMuteSettingReachesTheMixerAtStart) {
    const SfxMixer mixer = SfxMixer::Load();
    // -1 means the setting is left unwritten. It must come first, since later passes leave the key
    // in the store.
    for (const int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        if (stored >= 0) {
            store.SetInt(StoreKeys::Sfx, stored);
        }
        // Moves off the snapshot the previous pass ended on, so the expected one must come from
        // this load.
        Services::Audio().TransitionToSnapshot("", 0);
        LoadShipped();
        EXPECT_EQ(Services::Audio().CurrentSnapshot(),
                  stored == 0 ? mixer.sfxOff.snapshot : mixer.sfxOn.snapshot);
    }
}

TEST_F(GameSelectorTest, ScoreLabelsFollowTheGameAndBestScoreIsStored) {
    // Two 1s beside the landing cell: dropping a 1 merges them into a 2 worth 2 points.
    StoreGame("Classic", {5, 5}, {{0, 0, 1}, {1, 0, 1}}, {1}, 40);
    LoadShipped();
    EXPECT_EQ(Label("Score"), "0");
    EXPECT_EQ(Label("BestScore"), "40");
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 40);

    ASSERT_EQ(Drop({2, 0}), std::nullopt);
    EXPECT_EQ(Selector().CurrentGame()->State()->Score(), 2);
    EXPECT_EQ(Label("Score"), "2");
    // The new score of 2 is below the stored best of 40, so the best stays.
    EXPECT_EQ(Label("BestScore"), "40");

    UserProgress::Current().SetCoins(3);
    EXPECT_EQ(Label("Coins"), "3");
}

TEST_F(GameSelectorTest, AFreshBestScoreReachesTheStore) {
    StoreGame("Classic", {5, 5}, {{0, 0, 1}, {1, 0, 1}}, {1});
    LoadShipped();
    ASSERT_EQ(Drop({2, 0}), std::nullopt);
    EXPECT_EQ(Label("BestScore"), "2");
    EXPECT_EQ(store.GetInt(StoreKeys::BestScore, -1), 2);
}

TEST_F(GameSelectorTest, GameOverCoversTheBoard) {
    // A chequered board of 1s and 2s with one free corner: a 3 there fills the board.
    std::vector<std::tuple<int, int, int>> bricks;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            if (x != 4 || y != 4) {
                // Side neighbours differ in the parity of x + y, so none match: {0, 0} gets 1, {1,
                // 0} gets 2. The free corner touches two 2s, so the 3 cannot merge and free a
                // cell.
                bricks.emplace_back(x, y, (x + y) % 2 + 1);
            }
        }
    }
    StoreGame("Classic", {5, 5}, bricks, {3});
    LoadShipped();
    EXPECT_FALSE(runner.Find("Cover/FieldBlocker")->ActiveSelf());

    ASSERT_EQ(Drop({4, 4}), std::nullopt);
    EXPECT_TRUE(Selector().CurrentGame()->State()->IsGameOver());
    EXPECT_TRUE(runner.Find("Cover/FieldBlocker")->ActiveSelf());
    EXPECT_EQ(Drop({0, 0}), "the game is over");
}

}  // namespace
}  // namespace sevenfold::testing
