/*
 * Follows the theme controller through choosing, switching, saving and buying themes. It takes its
 * collection from the current game id in UserProgress, puts the stored theme or else the first one
 * in force, and tells listeners through ThemeChanged and ThemePurchased. Both objects are shared
 * instances on top of the store in Services, so ResetInstances() plays the part of a restart: what
 * is still known afterwards has come from the store.
 */
#include "themes/ThemeController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ContentScope.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/Resources.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"
#include "themes/ColorJson.hpp"

namespace sevenfold {
namespace {

using Names = std::vector<std::string>;

// Two games with collections of their own; "Shared" is in both.
class ThemeControllerTest : public ProgressFixture {
protected:
    // The names end in the game id, which is how a game's collection is found; Gamma has none on
    // purpose.
    ThemeControllerTest() {
        Resources::RegisterData("Themes/ThemesCollectionAlpha", Collection({"A1", "A2", "Shared"}));
        Resources::RegisterData("Themes/ThemesCollectionBeta", Collection({"B1", "Shared"}));
    }
    // The list of game ids belongs to the class, not to one controller, so it would carry over
    // into later tests. Empty means that ids are not checked against a list.
    ~ThemeControllerTest() override { ThemeController::SetGameIds({}); }

    // Apart from the name, just the dice sound differs between themes, and it is derived from the
    // name, so "Shared" is the same theme in both games.
    static json::Json Collection(const Names& names) {
        json::Json themes = json::Json::array();
        for (const std::string& name : names) {
            themes.push_back({{"name", name},
                              {"labelColors", {"#FFFFFF"}},
                              {"spriteColors", {"#000000"}},
                              {"buttonColors", {"#808080"}},
                              {"diceSprite", {"Dice/1"}},
                              {"diceSound", "Dice/" + name}});
        }
        return {{"themes", themes}};
    }

    // A game with a saved state, as after its first move; themeId as given.
    void StartGame(const std::string& id, std::optional<std::string> themeId = std::nullopt) {
        // Making the game current comes last: by then its state, with the theme id, is in place
        // for the controller that reacts to the new id. Saving before that lets the state survive
        // ResetInstances().
        auto state = std::make_shared<GameState>();
        state->SetThemeId(std::move(themeId));
        UserProgress::Current().SetGameState(id, state);
        UserProgress::Current().SaveGameState(id);
        UserProgress::Current().SetCurrentGameId(id);
    }

    static Names NamesOf(const std::vector<std::shared_ptr<const ThemePreset>>& themes) {
        Names names;
        for (const auto& theme : themes) {
            names.push_back(theme->name);
        }
        return names;
    }

    // Searches the current game's themes, so "B1" gives null while Alpha is current. Callers that
    // dereference the result must ask for a theme of the game in force.
    static std::shared_ptr<const ThemePreset> Find(const std::string& name) {
        for (const auto& theme : ThemeController::Instance().GetThemes()) {
            if (theme->name == name) {
                return theme;
            }
        }
        return nullptr;
    }

    test::ContentScope content;
};

TEST_F(ThemeControllerTest, StartsWithTheStoredThemeOrTheFirst) {
    // `stored` is also what must still be stored afterwards, so a fallback may not overwrite an
    // unknown name with that of the first theme.
    struct Case {
        const char* name;
        bool hasState;
        std::optional<std::string> stored;
        const char* expected;
    };
    // B1 exists, but in Beta's collection, and "a2" differs from A2 in case alone; both fall back
    // to A1.
    const Case cases[] = {
        {"fresh device, no saved game", false, std::nullopt, "A1"},
        {"saved game without a theme", true, std::nullopt, "A1"},
        {"stored theme of the collection", true, "A2", "A2"},
        {"stored name of no theme here", true, "B1", "A1"},
        {"names compare exactly", true, "a2", "A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore device;
        // The store is swapped before the reset, so the next instances read the empty device. At
        // the end the instances go first and then the fixture's store returns, all while `device`
        // still exists.
        Services::SetStore(&device);
        ResetInstances();
        if (c.hasState) {
            StartGame("Alpha", c.stored);
        } else {
            UserProgress::Current().SetCurrentGameId("Alpha");
        }

        ThemeController& controller = ThemeController::Instance();

        EXPECT_EQ(controller.CurrentTheme().name, c.expected);
        EXPECT_EQ(NamesOf(controller.GetThemes()), (Names{"A1", "A2", "Shared"}));
        EXPECT_EQ(controller.CurrentGameId(), "Alpha");
        EXPECT_EQ(UserProgress::Current().CurrentThemeId(), c.stored)
            << "falling back stores nothing";
        ResetInstances();
        Services::SetStore(&store);
    }
}

TEST_F(ThemeControllerTest, SwitchingGamesReloadsOnceAndOtherUpdatesDoNothing) {
    StartGame("Alpha", "A2");
    ThemeController& controller = ThemeController::Instance();
    Names raised;
    // The subscription lasts as long as this handle, so it has to be kept in a variable. `raised`
    // is declared earlier and thus outlives the listener that writes to it.
    auto listening = controller.ThemeChanged.Scoped(
        [&](const ThemePreset& theme) { raised.push_back(theme.name); });

    // Coins and purchases change the progress as well, but the game id stays the same, so no theme
    // change may be raised, not even for buying the theme in force.
    UserProgress::Current().SetCoins(10);
    UserProgress::Current().OnItemPurchased("A2");
    EXPECT_EQ(raised, Names{});
    EXPECT_EQ(controller.CurrentTheme().name, "A2");

    // StartGame() touches the progress three times, yet one change is expected: the new game id is
    // what counts.
    StartGame("Beta", "Shared");
    EXPECT_EQ(raised, Names{"Shared"});
    EXPECT_EQ(NamesOf(controller.GetThemes()), (Names{"B1", "Shared"}));
    EXPECT_EQ(controller.CurrentGameId(), "Beta");

    // Alpha's theme is not passed in again; A2 comes from the state kept for that game.
    UserProgress::Current().SetCurrentGameId("Alpha");
    EXPECT_EQ(raised, (Names{"Shared", "A2"})) << "each game keeps its own theme";
}

TEST_F(ThemeControllerTest, SavingTheThemeStoresItForThisGameWithoutReloading) {
    StartGame("Alpha");
    ThemeController& controller = ThemeController::Instance();
    controller.SetCurrentTheme(Find("Shared"));
    int raised = 0;
    // Attached after the switch to Shared, so the count covers SaveCurrentTheme() alone.
    auto listening = controller.ThemeChanged.Scoped([&](const ThemePreset&) { ++raised; });

    controller.SaveCurrentTheme();

    EXPECT_EQ(raised, 0);
    EXPECT_EQ(UserProgress::Current().CurrentThemeId(), "Shared");
    ResetInstances();
    EXPECT_EQ(ThemeController::Instance().CurrentTheme().name, "Shared") << "after a restart";
}

TEST_F(ThemeControllerTest, SettingTheThemeInForceRaisesAgainAndStoresNothing) {
    StartGame("Alpha");
    // The saved text is read before browsing starts and compared as a whole afterwards, so a
    // change to another part of the state would show as well.
    const std::string stored = store.GetString("Alpha");
    ThemeController& controller = ThemeController::Instance();
    Names raised;
    auto listening = controller.ThemeChanged.Scoped(
        [&](const ThemePreset& theme) { raised.push_back(theme.name); });

    controller.SetCurrentTheme(Find("A2"));
    // Setting the same theme twice is not skipped, so listeners have to cope with being told again
    // about a theme they already show.
    controller.SetCurrentTheme(Find("A2"));

    EXPECT_EQ(raised, (Names{"A2", "A2"}));
    // Compares the pointers: the controller holds the very object from its collection, not an
    // equal copy.
    EXPECT_EQ(controller.CurrentThemeShared(), Find("A2"));
    EXPECT_EQ(store.GetString("Alpha"), stored) << "browsing themes saves nothing";
}

TEST_F(ThemeControllerTest, GetThemesHandsOutACopy) {
    StartGame("Alpha");
    auto themes = ThemeController::Instance().GetThemes();
    themes.clear();
    EXPECT_EQ(ThemeController::Instance().GetThemes().size(), 3u);
}

TEST_F(ThemeControllerTest, APurchaseIsRecordedBeforeItsListenersRunAndCountsInEveryGame) {
    StartGame("Alpha");
    ThemeController& controller = ThemeController::Instance();
    std::vector<bool> purchasedInsideListener;
    // Asks the controller from inside the listener, where the purchase must already be recorded.
    // The list also shows that the event was raised once.
    auto listening = controller.ThemePurchased.Scoped([&](const ThemePreset& theme) {
        purchasedInsideListener.push_back(controller.IsThemePurchased(theme));
    });

    EXPECT_FALSE(controller.IsThemePurchased(*Find("Shared")));
    controller.OnThemePurchased(*Find("Shared"));

    EXPECT_EQ(purchasedInsideListener, std::vector<bool>{true});
    // After the restart the purchase has to come from the store. It was made in Alpha and is
    // looked for in Beta, where B1 shows that the other themes are still unbought.
    ResetInstances();
    StartGame("Beta");
    EXPECT_TRUE(ThemeController::Instance().IsThemePurchased(*Find("Shared")));
    EXPECT_FALSE(ThemeController::Instance().IsThemePurchased(*Find("B1")));
}

TEST_F(ThemeControllerTest, BeforeAnyGameTheDefaultThemeIsInForceQuietly) {
    ThemeController& controller = ThemeController::Instance();
    EXPECT_EQ(controller.CurrentTheme(), ThemePreset::BuiltInDefault());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The same controller, created before there was a game, has to react to the first game id; it
    // is not built again.
    UserProgress::Current().SetCurrentGameId("Alpha");
    EXPECT_EQ(controller.CurrentTheme().name, "A1");
}

TEST_F(ThemeControllerTest, AGameWithoutACollectionIsReportedAndPlaysInTheDefaultTheme) {
    StartGame("Gamma");
    ThemeController& controller = ThemeController::Instance();
    EXPECT_EQ(controller.CurrentTheme(), ThemePreset::BuiltInDefault());
    // The list holds the default theme instead of being empty, so code that goes through the
    // themes still finds one.
    EXPECT_EQ(NamesOf(controller.GetThemes()), Names{"Default"});
    EXPECT_EQ(log.Count(LogLevel::Error, {"ThemesCollectionGamma.json"}), 1);
}

// A stored id that names none of the games (a game the content no longer has) is no missing
// content: nothing is looked up or reported, and the game's first game brings its themes.
TEST_F(ThemeControllerTest, AStoredIdOfNoGameLooksUpNoCollection) {
    // With the ids known, Gamma is recognised as no game and its collection is not looked up.
    // Without this line the same start logs an error, as in the test before.
    ThemeController::SetGameIds({"Alpha", "Beta"});
    StartGame("Gamma");
    ThemeController& controller = ThemeController::Instance();
    EXPECT_EQ(controller.CurrentTheme(), ThemePreset::BuiltInDefault());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The unknown id must not leave the controller stuck: a valid one afterwards loads its
    // collection as usual.
    UserProgress::Current().SetCurrentGameId("Alpha");
    EXPECT_EQ(controller.CurrentTheme().name, "A1");
}

}  // namespace
}  // namespace sevenfold
