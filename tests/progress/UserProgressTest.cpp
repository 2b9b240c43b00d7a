/*
 * Checks the player's progress record and the game states reached through it.
 * UserProgress::Current loads the record from the store once and then works in memory;
 * ResetInstances makes the next call load afresh, which is how the tests imitate a new launch.
 * Some changes save and then announce, while removals wait in memory for the next save. Game
 * states are stored under their own game ids, apart from the progress record. Damaged records are
 * read as far as possible, with a backup copy and a single warning.
 */
#include "progress/UserProgress.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ProgressFixture.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// The record as written before anything has been bought, earned or selected.
constexpr const char* kFreshProgress =
    R"({"coins":0,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})";

class UserProgressTest : public ProgressFixture {
protected:
    // Reads the store directly, so it shows what has been saved even when the object in memory is
    // ahead of it.
    std::string StoredProgress() const { return store.GetString(StoreKeys::UserProgress); }

    // Counts announcements and records what the store held at each one.
    void WatchAnnouncements() {
        // The handler is attached to the instance current at this moment. After ResetInstances it
        // has to be attached again, so call this only once the new instance is in place.
        UserProgress::Current().ProgressUpdate.Subscribe([this] {
            ++announcements;
            storedAtAnnouncement.push_back(StoredProgress());
        });
    }

    // Tests that loop over cases must clear both members themselves, as they last for the whole
    // test.
    int announcements = 0;
    std::vector<std::string> storedAtAnnouncement;
};

TEST_F(UserProgressTest, FirstLaunchLoadsDefaultsAndWritesNothing) {
    UserProgress& progress = UserProgress::Current();
    EXPECT_EQ(&progress, &UserProgress::Current());
    EXPECT_EQ(progress.Coins(), 0);
    EXPECT_FALSE(progress.IsItemPurchased("Classic"));
    EXPECT_EQ(progress.GetItemPurchaseProgress("Classic"), 0);
    EXPECT_EQ(progress.CurrentGameId(), "");
    // With nothing stored, the load logs an empty object and still leaves the store alone; only
    // the explicit Save below creates the record.
    EXPECT_EQ(log.Count(LogLevel::Info, {"UserProgress : {}"}), 1);
    EXPECT_EQ(store.WriteCount(), 0);

    progress.Save();
    EXPECT_EQ(StoredProgress(), kFreshProgress);
}

TEST_F(UserProgressTest, StoresTheRecordInKeyOrderAndLoadsItBack) {
    UserProgress& progress = UserProgress::Current();
    // Purchases keep their order and their duplicates, so the hammer appears twice. Progress
    // towards "Night" goes into a list of its own and does not make it a purchased item.
    progress.OnItemPurchased("Classic");
    progress.OnItemPurchased("ClassicHammer");
    progress.SetItemPurchaseProgress("Night", 1);
    progress.OnItemPurchased("ClassicHammer");
    progress.SetCurrentGameId("Classic");
    progress.SetCoins(25);
    const std::string expected =
        R"({"coins":25,"purchasedItems":["Classic","ClassicHammer","ClassicHammer"],)"
        R"("purchaseInProgress":[{"item":"Night","value":1}],"currentGameId":"Classic"})";
    EXPECT_EQ(StoredProgress(), expected);

    // Dropping the instance forces a real load; otherwise the checks below would only read back
    // what is still in memory.
    ResetInstances();
    UserProgress& loaded = UserProgress::Current();
    EXPECT_EQ(log.Count(LogLevel::Info, {"UserProgress : ", expected}), 1);
    EXPECT_EQ(loaded.ToJson(), expected);
    EXPECT_EQ(loaded.GetItemsPurchasedCount("ClassicHammer"), 2);
    EXPECT_EQ(loaded.GetItemPurchaseProgress("Night"), 1);
}

TEST_F(UserProgressTest, ChangesSaveBeforeTheyAnnounceAndRemovalsDoNeither) {
    struct Case {
        const char* name;
        std::function<void(UserProgress&)> change;
        bool announces;
    };
    // Setting coins to their current value still saves and announces, as there is no check for
    // equality. SetGameState only registers the state in memory, and SaveGameState has nothing to
    // write here because no "Classic" game is stored or registered.
    const Case cases[] = {
        {"Coins", [](UserProgress& p) { p.SetCoins(5); }, true},
        {"Coins unchanged", [](UserProgress& p) { p.SetCoins(p.Coins()); }, true},
        {"CurrentGameId", [](UserProgress& p) { p.SetCurrentGameId("Classic"); }, true},
        {"OnItemPurchased", [](UserProgress& p) { p.OnItemPurchased("Night"); }, true},
        {"SetItemPurchaseProgress", [](UserProgress& p) { p.SetItemPurchaseProgress("N", 0); },
         true},
        {"RemoveItemPurchase", [](UserProgress& p) { p.RemoveItemPurchase("Classic"); }, false},
        {"RemoveAllItemPurchase", [](UserProgress& p) { p.RemoveAllItemPurchase("Classic"); },
         false},
        {"SetGameState",
         [](UserProgress& p) { p.SetGameState("Classic", std::make_shared<GameState>()); }, false},
        {"SaveGameState", [](UserProgress& p) { p.SaveGameState("Classic"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the store is emptied and filled before the reset, so the new instance
        // loads two "Classic" items and the removals have something to remove.
        store = MemoryStore();
        store.SetString(StoreKeys::UserProgress, R"({"purchasedItems":["Classic","Classic"]})");
        ResetInstances();
        announcements = 0;
        storedAtAnnouncement.clear();
        UserProgress& progress = UserProgress::Current();
        WatchAnnouncements();
        // Taken after the setup, so that only writes made by the change itself are counted.
        const int writesBefore = store.WriteCount();

        c.change(progress);

        EXPECT_EQ(announcements, c.announces ? 1 : 0);
        EXPECT_EQ(store.WriteCount() - writesBefore, c.announces ? 1 : 0);
        if (c.announces) {
            // The text stored at the time of the event already equals the final record, which
            // proves the save came first. A single entry also rules out a second announcement.
            EXPECT_EQ(storedAtAnnouncement, (std::vector<std::string>{progress.ToJson()}));
        }
    }
}

TEST_F(UserProgressTest, PurchasesCountAsAMultisetOfExactNames) {
    UserProgress& progress = UserProgress::Current();
    progress.OnItemPurchased("ClassicHammer");
    progress.OnItemPurchased("ClassicHammer");
    progress.OnItemPurchased("Classic");
    progress.RemoveItemPurchase("ClassicHammer");
    EXPECT_EQ(progress.GetItemsPurchasedCount("ClassicHammer"), 1);
    EXPECT_TRUE(progress.IsItemPurchased("ClassicHammer"));
    EXPECT_FALSE(progress.IsItemPurchased("classichammer"));
    // One of the two hammers is gone from memory, but the store still lists both, because
    // RemoveItemPurchase does not save.
    EXPECT_NE(StoredProgress().find(R"(["ClassicHammer","ClassicHammer","Classic"])"),
              std::string::npos)
        << "the removal waits for the next save";

    // Removing a name that was never bought does nothing. The purchase after it brings the hammers
    // from one back to two, so that RemoveAllItemPurchase has more than one to clear.
    progress.RemoveItemPurchase("Missing");
    progress.OnItemPurchased("ClassicHammer");
    progress.RemoveAllItemPurchase("ClassicHammer");
    // Needed because removing all units does not save either; without it the store would still
    // list the hammers.
    progress.Save();
    EXPECT_EQ(progress.GetItemsPurchasedCount("ClassicHammer"), 0);
    EXPECT_FALSE(progress.IsItemPurchased("ClassicHammer"));
    EXPECT_NE(StoredProgress().find(R"("purchasedItems":["Classic"])"), std::string::npos);
}

TEST_F(UserProgressTest, PurchaseProgressKeepsOneEntryPerItemAtTheEnd) {
    // "Night" is stored twice, with 1 and 4, to show which entry is read and what a later write
    // does with both.
    store.SetString(StoreKeys::UserProgress,
                    R"({"purchaseInProgress":[{"item":"Night","value":1},{"item":"Sea","value":3},)"
                    R"({"item":"Night","value":4}]})");
    UserProgress& progress = UserProgress::Current();
    EXPECT_EQ(progress.GetItemPurchaseProgress("Night"), 1) << "the first entry counts";

    // Setting 2 removes both old "Night" entries and appends a single new one, which is why "Sea"
    // now comes first. Names are compared with their case, so "night" gets its own entry, and a
    // value of 0 is stored rather than dropped.
    progress.SetItemPurchaseProgress("Night", 2);
    progress.SetItemPurchaseProgress("night", 0);
    EXPECT_NE(StoredProgress().find(R"("purchaseInProgress":[{"item":"Sea","value":3},)"
                                    R"({"item":"Night","value":2},{"item":"night","value":0}])"),
              std::string::npos)
        << StoredProgress();
    EXPECT_EQ(progress.GetItemPurchaseProgress("Night"), 2);
    EXPECT_EQ(progress.GetItemPurchaseProgress("night"), 0);
}

TEST_F(UserProgressTest, BadStoredRecordLoadsDefaultsWithAWarningAndTouchesNothing) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        std::vector<std::string> warned;
        std::optional<int> number = {};  // stored as an int instead of `text`
    };
    // How much is lost depends on where the damage is. A list entry that is no object discards the
    // whole list, while an object with a bad field stays and only that field falls back:
    // {"item":3,"value":1} keeps its 1. Negative counts become 0 and are warned about, but unknown
    // keys are ignored in silence.
    const Case cases[] = {
        {"not JSON", "{\"coins\":5", kFreshProgress, {"UserProgress"}},
        {"stored as an int", "", kFreshProgress, {"an integer, not a text"}, 5},
        {"empty text", "", kFreshProgress, {"UserProgress"}},
        {"not an object", "[5]", kFreshProgress, {"UserProgress"}},
        {"unknown keys",
         R"({"gems":3,"coins":5})",
         R"({"coins":5,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})",
         {}},
        {"wrong types",
         R"({"coins":"5","purchasedItems":["a",1],"purchaseInProgress":{},"currentGameId":7})",
         kFreshProgress,
         {"\"coins\"", "\"purchasedItems\"", "\"purchaseInProgress\"", "\"currentGameId\""}},
        {"progress entry not an object",
         R"({"purchaseInProgress":[{"item":"a","value":1},2]})",
         kFreshProgress,
         {"\"purchaseInProgress\""}},
        {"negative counts read as 0",
         R"({"coins":-40,"purchaseInProgress":[{"item":"Grand","value":-2}]})",
         R"({"coins":0,"purchasedItems":[],"purchaseInProgress":[{"item":"Grand","value":0}],)"
         R"("currentGameId":""})",
         {"\"coins\" is -40", "\"Grand\": \"value\" is below 0"}},
        {"progress entry with wrong or missing fields",
         R"({"coins":2,"purchaseInProgress":[{"item":3,"value":1},{"value":"x"}]})",
         R"({"coins":2,"purchasedItems":[],"purchaseInProgress":[{"item":"","value":1},)"
         R"({"item":"","value":0}],"currentGameId":""})",
         {"\"item\"", "\"value\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        if (c.number) {
            store.SetInt(StoreKeys::UserProgress, *c.number);
        } else {
            store.SetString(StoreKeys::UserProgress, c.text);
        }
        // These two records belong to others and must come through the load unchanged.
        store.SetString("Classic", R"({"score":1})");
        store.SetInt(StoreKeys::BestScore, 9);
        // A copy of the whole store, so that the comparison after the load notices an added,
        // changed or missing key.
        const auto before = store.Values();
        ResetInstances();
        // Cleared before Current is called, since that call does the loading; what follows in the
        // log comes from this case alone.
        log.lines.clear();

        EXPECT_EQ(UserProgress::Current().ToJson(), c.expected);

        // The text read with defaults is kept beside it, named in the one warning of the run.
        auto after = before;
        if (!c.warned.empty()) {
            // The backup holds the value as it was stored, so a record kept as an int is backed up
            // as an int and not as text.
            after["UserProgress.backup"] = before.at(std::string(StoreKeys::UserProgress));
        }
        // The damaged record itself is also left in place; loading only adds the backup beside it.
        EXPECT_EQ(store.Values(), after);
        // However many fields are wrong, there is one warning. The row with four wrong types
        // expects all four keys in the same line, together with the name of the backup.
        ASSERT_EQ(log.Count(LogLevel::Warning), c.warned.empty() ? 0 : 1);
        for (const std::string& fragment : c.warned) {
            EXPECT_EQ(
                log.Count(LogLevel::Warning, {"UserProgress", fragment, "\"UserProgress.backup\""}),
                1)
                << fragment;
        }
    }
}

TEST_F(UserProgressTest, GameStateIsReadOnceAndSharedForTheRun) {
    store.SetString("Classic", R"({"score":6,"topScore":40,"field":[0,3,0,0]})");
    UserProgress& progress = UserProgress::Current();

    const std::shared_ptr<GameState> state = progress.GetGameState("Classic");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->TopScore(), 40);
    // 50 passes the stored top of 40, so both numbers are 50 in the saved text. Keys missing from
    // the stored text are written out with their defaults.
    state->SetScore(50);
    progress.SaveGameState("Classic");
    EXPECT_EQ(store.GetString("Classic"),
              R"({"score":50,"topScore":50,"field":[0,3,0,0],"nextBricks":[],)"
              R"("isGameOver":false,"themeId":""})");

    // Changing the store behind its back has no effect: the state read first is returned for the
    // rest of the run, so holders of the pointer all see the same object.
    store.SetString("Classic", "{}");
    EXPECT_EQ(progress.GetGameState("Classic"), state);

    const auto registered = std::make_shared<GameState>();
    // Registering a state replaces the one held so far; the earlier pointer stays valid for its
    // holder but is no longer the one handed out.
    progress.SetGameState("Classic", registered);
    EXPECT_EQ(progress.GetGameState("Classic"), registered);
}

TEST_F(UserProgressTest, UnknownGamesHaveNoStateAndWriteNothing) {
    UserProgress& progress = UserProgress::Current();
    EXPECT_EQ(progress.GetGameState(""), nullptr);
    EXPECT_EQ(progress.GetGameState("Classic"), nullptr);
    // With no state to save, the call returns without creating a record, so asking about a game
    // that was never played leaves no trace.
    progress.SaveGameState("Classic");
    EXPECT_EQ(store.WriteCount(), 0);

    // Once the game has been saved, a later lookup reads it.
    store.SetString("Classic", R"({"score":3})");
    // A lookup that found no record is not remembered, so this one goes to the store again
    // although the same id gave null above.
    ASSERT_TRUE(progress.GetGameState("Classic"));
    EXPECT_EQ(progress.GetGameState("Classic")->Score(), 3);
}

TEST_F(UserProgressTest, BadStoredGameLoadsAsDefaultsWithAWarningNamingTheGame) {
    struct Case {
        const char* name;
        std::string text;
        bool hasState;
        std::string warnedKey;
    };
    // Only text that is no object leaves the game without a state. With a wrong field the state
    // still loads: the score of 6 is kept and just the field is empty.
    const Case cases[] = {
        {"not JSON", R"({"score":)", false, ""},
        {"not an object", R"("Classic")", false, ""},
        {"stored as an int", "", false, "an integer, not a text"},
        {"wrong type", R"({"score":6,"field":"0,3"})", true, "\"field\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryStore();
        if (c.text.empty()) {
            store.SetInt("Classic", 4);
        } else {
            store.SetString("Classic", c.text);
        }
        const auto before = store.Values();
        ResetInstances();
        UserProgress& progress = UserProgress::Current();
        // Cleared after the progress record has loaded, so only the game lookup below can add a
        // warning.
        log.lines.clear();

        const std::shared_ptr<GameState> state = progress.GetGameState("Classic");

        EXPECT_EQ(state != nullptr, c.hasState);
        if (state) {
            EXPECT_EQ(state->Score(), 6);
            EXPECT_TRUE(state->GetField().empty());
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"\"Classic\"", c.warnedKey, "Classic.backup"}), 1);
        auto after = before;
        // The same rule as for the progress record: the original stays and its copy goes under the
        // game id followed by ".backup".
        after["Classic.backup"] = before.at("Classic");
        EXPECT_EQ(store.Values(), after);
        // Asked again in the run, the record says nothing more.
        progress.GetGameState("Classic");
        // This also holds for the rows that gave no state: a bad record is reported once, not at
        // each lookup.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

TEST_F(UserProgressTest, CurrentThemeLivesInTheCurrentGamesState) {
    UserProgress& progress = UserProgress::Current();
    progress.SetCurrentGameId("Classic");
    WatchAnnouncements();
    // Selecting the game has already saved the progress record, so writes are compared with this
    // count.
    const int writesBefore = store.WriteCount();

    // A game is selected but has no state yet, so there is nowhere to keep the theme. The call is
    // dropped without a write or an event, and the theme has to be set again once a state exists.
    progress.SetCurrentThemeId("Night");
    EXPECT_EQ(progress.CurrentThemeId(), std::nullopt);
    EXPECT_EQ(store.WriteCount(), writesBefore);
    EXPECT_EQ(announcements, 0);

    const auto state = std::make_shared<GameState>();
    progress.SetGameState("Classic", state);
    progress.SetCurrentThemeId("Night");
    EXPECT_EQ(progress.CurrentThemeId(), "Night");
    EXPECT_EQ(state->ThemeId(), "Night");
    // The theme is saved with the game under "Classic"; the progress record has no key for it.
    EXPECT_NE(store.GetString("Classic").find(R"("themeId":"Night")"), std::string::npos);
    // The event is still raised by UserProgress, and just once: the call made before the state
    // existed added no entry.
    EXPECT_EQ(storedAtAnnouncement, (std::vector<std::string>{progress.ToJson()}));
}

}  // namespace
}  // namespace sevenfold
