/*
 * Checks how the boosters controller turns purchases and uses into stock held by UserProgress.
 * Units are stored as purchased items whose name is the current game id followed by the preset
 * name, so the same preset has a separate stock in each game. Buying adds units and then raises
 * BoosterPurchased; reporting a use acts on the selected booster and raises BoosterProceeded. The
 * fixture records both events as text for the tests to compare.
 */
#include "progress/BoostersController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ProgressFixture.hpp"
#include "progress/BoosterPreset.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// Builds a preset with just the two fields these tests depend on; the others keep their defaults.
std::shared_ptr<const BoosterPreset> Preset(std::string name, int countToBuy) {
    auto preset = std::make_shared<BoosterPreset>();
    preset->name = std::move(name);
    preset->CountToBuy = countToBuy;
    return preset;
}

class BoostersControllerTest : public ProgressFixture {
protected:
    BoostersControllerTest() {
        // Setting the id already saves the progress record, so a test that counts writes needs a
        // baseline taken afterwards, not zero.
        UserProgress::Current().SetCurrentGameId("Classic");
        BoostersController& boosters = BoostersController::Instance();
        boosters.BoosterProceeded.Subscribe(
            [this](const BoostersController::PresetRef& preset, bool succeed) {
                // The preset is null when a use is reported with nothing selected, so it is tested
                // before its name is read.
                proceeded.push_back((preset ? preset->name : "none") +
                                    (succeed ? " used" : " dropped"));
            });
        boosters.BoosterPurchased.Subscribe([this](const BoostersController::PresetRef& preset) {
            purchased.push_back(preset->name);
        });
    }

    const std::shared_ptr<const BoosterPreset> hammer = Preset("Hammer", 3);
    std::vector<std::string> proceeded;
    std::vector<std::string> purchased;
};

TEST_F(BoostersControllerTest, StockIsKeptPerGameUnderTheGameIdPrefix) {
    BoostersController& boosters = BoostersController::Instance();
    EXPECT_EQ(boosters.ItemName(*hammer), "ClassicHammer");
    boosters.OnBoosterPurchased(hammer);

    // The three units were stored as "ClassicHammer". Under Hex the controller looks for
    // "HexHammer" and finds none; switching back shows the first stock untouched.
    UserProgress::Current().SetCurrentGameId("Hex");
    EXPECT_EQ(boosters.ItemName(*hammer), "HexHammer");
    EXPECT_FALSE(boosters.IsBoosterPurchased(*hammer));
    EXPECT_EQ(boosters.GetBoosterPurchaseCount(*hammer), 0);

    UserProgress::Current().SetCurrentGameId("Classic");
    EXPECT_TRUE(boosters.IsBoosterPurchased(*hammer));
    EXPECT_EQ(boosters.GetBoosterPurchaseCount(*hammer), 3);
}

TEST_F(BoostersControllerTest, FollowsTheStoredGameIdFromCreation) {
    store.SetString(StoreKeys::UserProgress, R"({"currentGameId":"Hex"})");
    // The record is in the store before the instances are dropped, so the ones created next have
    // to take "Hex" from it. No setter is called to pass the id along.
    ResetInstances();
    EXPECT_EQ(BoostersController::Instance().ItemName(*hammer), "HexHammer");
}

TEST_F(BoostersControllerTest, ABatchAddsEachUnitWithASaveAndAnAnnouncement) {
    struct Case {
        int countToBuy;
        int expectedStock;
    };
    // A batch of 3 gives three saves and three announcements, one for each unit. Counts of 0 and
    // -2 add nothing, yet the purchase is still reported.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.countToBuy);
        // Progress carries over from case to case, so each one needs its own item name or the
        // stocks would add up.
        const auto preset = Preset("Batch" + std::to_string(c.countToBuy), c.countToBuy);
        int announcements = 0;
        std::vector<std::string> events;
        // The handlers refer to variables of this iteration, so both subscriptions are held in
        // locals to end with it.
        auto watch = UserProgress::Current().ProgressUpdate.Scoped([&] {
            ++announcements;
            events.push_back("announce");
        });
        auto bought = BoostersController::Instance().BoosterPurchased.Scoped(
            [&](const BoostersController::PresetRef&) { events.push_back("purchased"); });
        const int writesBefore = store.WriteCount();

        BoostersController::Instance().OnBoosterPurchased(preset);

        EXPECT_EQ(announcements, c.expectedStock);
        EXPECT_EQ(store.WriteCount() - writesBefore, c.expectedStock);
        EXPECT_EQ(events.back(), "purchased") << "raised once the units are in";
        EXPECT_EQ(BoostersController::Instance().GetBoosterPurchaseCount(*preset), c.expectedStock);
    }
    EXPECT_EQ(purchased, (std::vector<std::string>{"Batch3", "Batch1", "Batch0", "Batch-2"}));
}

TEST_F(BoostersControllerTest, UsingABoosterConsumesOneUnitAndResetsItsAdProgress) {
    BoostersController& boosters = BoostersController::Instance();
    UserProgress& progress = UserProgress::Current();
    boosters.OnBoosterPurchased(hammer);
    // A non-zero start makes the later reset to 0 visible.
    progress.SetItemPurchaseProgress("ClassicHammer", 2);
    boosters.SetCurrentBooster(hammer);

    // A dropped use leaves both the stock of 3 and the progress of 2 alone, but is still reported.
    boosters.OnBoosterProceeded(false);
    EXPECT_EQ(boosters.GetBoosterPurchaseCount(*hammer), 3);
    EXPECT_EQ(progress.GetItemPurchaseProgress("ClassicHammer"), 2);

    boosters.OnBoosterProceeded(true);
    EXPECT_EQ(boosters.GetBoosterPurchaseCount(*hammer), 2);
    // Read from the store, not from memory: removing an item does not save by itself, while
    // setting progress does. A removal made after the last save would leave three hammers here.
    const std::string stored = store.GetString(StoreKeys::UserProgress);
    EXPECT_NE(stored.find(R"("purchasedItems":["ClassicHammer","ClassicHammer"])"),
              std::string::npos)
        << stored;
    EXPECT_NE(stored.find(R"({"item":"ClassicHammer","value":0})"), std::string::npos) << stored;

    EXPECT_EQ(proceeded, (std::vector<std::string>{"Hammer dropped", "Hammer used"}));
}

TEST_F(BoostersControllerTest, UsingOneOutOfStockStillResetsProgressAndReports) {
    BoostersController& boosters = BoostersController::Instance();
    boosters.SetCurrentBooster(hammer);
    boosters.OnBoosterProceeded(true);
    EXPECT_EQ(boosters.GetBoosterPurchaseCount(*hammer), 0);
    // The stock stays at 0 and does not go negative, and a progress entry of 0 is written although
    // the item had none before.
    EXPECT_NE(store.GetString(StoreKeys::UserProgress)
                  .find(R"("purchaseInProgress":[{"item":"ClassicHammer","value":0}])"),
              std::string::npos);

    // Reported without a selection: nothing to consume, but the host still hears of it.
    boosters.SetCurrentBooster(nullptr);
    boosters.OnBoosterProceeded(true);
    EXPECT_EQ(proceeded, (std::vector<std::string>{"Hammer used", "none used"}));
    EXPECT_EQ(log.Count(LogLevel::Error, {"none was selected"}), 1);
}

}  // namespace
}  // namespace sevenfold
