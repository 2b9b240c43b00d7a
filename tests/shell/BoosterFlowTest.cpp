// Boosters on the game screen: arming one in stock and clearing a tapped brick, cancelling it on
// the blocker, buying a batch from the purchase panel (armed at once), closing the panel, and
// the buttons refusing taps after game over.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/ShellScreenFixture.hpp"
#include "platform/Animator.hpp"
#include "platform/Json.hpp"
#include "platform/Time.hpp"
#include "progress/BoostersController.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

// The button is found on the screen by the first name; the second is the entry that one unit of
// stock has in the stored purchasedItems list.
constexpr const char* kButton = "Booster_ClearBrick";
constexpr const char* kItem = "ClassicClearBrick";

class BoosterFlowTest : public ShellScreenFixture {
protected:
    // Starts the game screen from a stored record with the given stock and coins. Stock is written
    // as repeated entries: 2 gives two "ClassicClearBrick" items separated by a comma, 0 gives an
    // empty list.
    void LaunchWith(int stock, int coins = 0) {
        std::string items;
        for (int i = 0; i < stock; ++i) {
            items += std::string(i > 0 ? "," : "") + "\"" + kItem + "\"";
        }
        store.SetString(StoreKeys::UserProgress, R"({"currentGameId":"Classic","coins":)" +
                                                     std::to_string(coins) +
                                                     R"(,"purchasedItems":[)" + items + "]}");
        // The stored 5 × 5 board has a 3 at {0, 0} and a 5 at {2, 2}, so a test can clear one
        // brick and check that the other stays. The cell {4, 4} is free for a drop.
        StoreGame("Classic", {5, 5}, {{0, 0, 3}, {2, 2, 5}}, {1});
        // Comes after the record and the game are stored and before the screen loads, so the new
        // instances start from what was just written.
        ResetInstances();
        LoadShipped();
    }

    // Units of the booster in the stored record.
    int StoredStock() const {
        // Reads the stored text instead of the progress object, so a unit that was used or bought
        // but not saved shows up as a wrong count.
        const auto record = json::Json::parse(store.GetString(StoreKeys::UserProgress));
        int count = 0;
        for (const auto& item : record.at("purchasedItems")) {
            count += item == kItem ? 1 : 0;
        }
        return count;
    }
    std::string CountShown() const { return Named<Text>(std::string(kButton) + "/Count")->Value(); }
    // The 5 is the width of the board that LaunchWith stores; 0 in the result means an empty cell.
    int BrickAt(Int2 cell) {
        return Selector().CurrentGame()->State()->GetField()[static_cast<std::size_t>(
            GameState::FieldIndex(cell, 5))];
    }
    // The board's size is read from the name of its animator's current clip: "Small" under the
    // purchase panel, "Big" in play.
    std::string BoardSize() { return Selector().CurrentGame()->fieldAnimator->CurrentClip(); }
    bool Armed() { return Selector().CurrentGame()->IsBoosterSelected(); }
};

TEST_F(BoosterFlowTest, AnArmedBoosterClearsTheTappedBrickAndUsesOneUnit) {
    LaunchWith(2);
    EXPECT_TRUE(Shown(std::string(kButton) + "/Counter"));
    EXPECT_FALSE(Shown(std::string(kButton) + "/Empty"));
    EXPECT_EQ(CountShown(), "2");

    Tap(kButton);
    EXPECT_TRUE(Armed());
    EXPECT_TRUE(Shown("BoostersBlocker"));
    EXPECT_TRUE(Named(kButton)->GetComponent<BoosterButton>()->IsHighlighted());
    // Game time stands still while a booster is armed; it must run again after the booster is used
    // or cancelled.
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // Bricks are tapped by position, so the tap passes through whatever lies on top, the blocker
    // included.
    runner.Tap(CellCentre({2, 2}));
    EXPECT_EQ(BrickAt({2, 2}), 0);
    // The other brick keeps its value: only the tapped cell is cleared.
    EXPECT_EQ(BrickAt({0, 0}), 3);
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(Shown("BoostersBlocker"));
    EXPECT_FALSE(Named(kButton)->GetComponent<BoosterButton>()->IsHighlighted());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(StoredStock(), 1);
    EXPECT_EQ(CountShown(), "1");
    // The cleared cell is saved with the game.
    EXPECT_NE(store.GetString("Classic").find("\"field\":[3,"), std::string::npos);

    // The last unit: the button then shows the empty state and still takes taps.
    Tap(kButton);
    // The second unit goes on the brick with the 3, taking the stock from 1 to 0.
    runner.Tap(CellCentre({0, 0}));
    EXPECT_EQ(StoredStock(), 0);
    EXPECT_FALSE(Shown(std::string(kButton) + "/Counter"));
    EXPECT_TRUE(Shown(std::string(kButton) + "/Empty"));
    // With nothing in stock the same button opens the purchase panel instead of arming a booster.
    Tap(kButton);
    EXPECT_TRUE(Shown("BoostersPanel"));
}

TEST_F(BoosterFlowTest, TheBlockerCancelsTheBoosterWithoutUsingIt) {
    LaunchWith(1);
    Tap(kButton);
    ASSERT_TRUE(Armed());
    // The blocker lies over everything but the lifted bricks: a tap beside the board lands on it.
    runner.Tap({540, 1800});
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(Shown("BoostersBlocker"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(StoredStock(), 1);
    // Cancelling leaves both the stock and the board as they were, and the drop on the empty cell
    // {4, 4} shows that play goes on.
    EXPECT_EQ(BrickAt({2, 2}), 5);
    EXPECT_EQ(Drop({4, 4}), std::nullopt);
}

TEST_F(BoosterFlowTest, ABatchBoughtInThePanelIsArmedAtOnce) {
    // 40 coins cover the price of 30 and leave 10, and the batch adds 3 units to a stock of 0.
    LaunchWith(0, 40);
    EXPECT_TRUE(Shown(std::string(kButton) + "/Empty"));
    Tap(kButton);
    EXPECT_TRUE(Shown("BoostersPanel"));
    EXPECT_EQ(BoardSize(), "Small");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Named<Text>("BoostersPanel/Count")->Value(), "x 3");
    EXPECT_EQ(Named<Text>("BoostersPanel/Price")->Value(), "30");
    EXPECT_EQ(Named<Text>("BoostersPanel/Description")->Value(),
              "Tap a brick to clear it from the board.");

    Tap("BoostersPanel/Buy");
    EXPECT_EQ(UserProgress::Current().Coins(), 10);
    EXPECT_EQ(StoredStock(), 3);
    EXPECT_FALSE(Shown("BoostersPanel"));
    EXPECT_EQ(CountShown(), "3");
    EXPECT_TRUE(Armed());
    EXPECT_TRUE(Shown("BoostersBlocker"));
    // The panel has closed but the booster is armed, so game time stays at 0. The board still has
    // to reach "Big" within these frames, which means its change of size cannot wait for game
    // time.
    runner.Frames(20);
    EXPECT_EQ(BoardSize(), "Big");
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // One of the three bought units is used, leaving 2, and game time starts again.
    runner.Tap(CellCentre({2, 2}));
    EXPECT_EQ(BrickAt({2, 2}), 0);
    EXPECT_EQ(StoredStock(), 2);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(BoosterFlowTest, BuyShownBeforeTheVideosCoinsArriveIsRefused) {
    // 25 coins are 5 short of the price of 30, so the panel offers coins for a video in place of
    // the purchase.
    LaunchWith(0, 25);
    Tap(kButton);
    ASSERT_TRUE(Shown("BoostersPanel/GetCoins"));
    Tap("BoostersPanel/GetCoins");
    // Plays the video to its end; the three frames after it let the panel react while the coins
    // are still on their way.
    runner.Advance(LocalAdProvider::kRewardedSeconds);
    runner.Frames(3);
    // The panel shows buy as soon as the video succeeds; the coins come 0.15 s later.
    ASSERT_TRUE(Shown("BoostersPanel/Buy"));
    Tap("BoostersPanel/Buy");
    // The purchase checks the coins really held: 25 is still less than 30, so nothing is taken or
    // added and the panel goes back to offering coins.
    EXPECT_EQ(UserProgress::Current().Coins(), 25);
    EXPECT_EQ(StoredStock(), 0);
    EXPECT_TRUE(Shown("BoostersPanel/GetCoins"));
    // 0.2 s is past the delay of 0.15 s, so the 10 coins arrive and make 35. The refused purchase
    // is not made up for afterwards, and no booster gets armed.
    runner.Advance(0.2f);
    EXPECT_EQ(UserProgress::Current().Coins(), 35);
    EXPECT_FALSE(Armed());
}

TEST_F(BoosterFlowTest, ClosingThePanelGivesTheBoardAndGameTimeBack) {
    LaunchWith(0);
    Tap(kButton);
    ASSERT_TRUE(Shown("BoostersPanel"));
    Tap("BoostersPanel/Close");
    EXPECT_FALSE(Shown("BoostersPanel"));
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(Shown("BoostersBlocker"));
    // Closed without a purchase, so no booster holds game time back: it runs again, the board
    // returns to "Big" and a drop is taken.
    runner.Frames(20);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(BoardSize(), "Big");
    EXPECT_EQ(Drop({4, 4}), std::nullopt);
}

TEST_F(BoosterFlowTest, AfterGameOverTheBoosterButtonsTakeNoTaps) {
    // Fills 24 of the 25 cells, leaving {4, 4}. The values alternate between 1 and 2 like a
    // chessboard, so no two neighbours match: {3, 4} and {4, 3} both get 7 % 2 + 1 = 2. The piece
    // is a 3 and matches nothing, so dropping it fills the board without a merge.
    std::vector<std::tuple<int, int, int>> bricks;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            if (x != 4 || y != 4) {
                bricks.emplace_back(x, y, (x + y) % 2 + 1);
            }
        }
    }
    store.SetString(StoreKeys::UserProgress,
                    R"({"currentGameId":"Classic","purchasedItems":["ClassicClearBrick"]})");
    StoreGame("Classic", {5, 5}, bricks, {3});
    ResetInstances();
    // No video is on offer in this mode, and the drop below is expected to lead to the game over
    // screen.
    ads.SetMode(AdMode::None);
    LoadShipped();
    ASSERT_EQ(Drop({4, 4}), std::nullopt);
    ASSERT_TRUE(Shown("GameOver"));
    // One unit is in stock, so a button that still worked would arm the booster; the unarmed state
    // and the unchanged stock show that the tap did nothing.
    Tap(kButton, true);
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(Shown("BoostersBlocker"));
    EXPECT_EQ(StoredStock(), 1);
}

}  // namespace
}  // namespace sevenfold::testing
