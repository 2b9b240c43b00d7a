// The script commands a player's taps stand for, on the described shell: tap by stable name
// (refused when missing, ambiguous, hidden or covered), tap-cell, ads, screen and the state
// line's shell keys.

#include <gtest/gtest.h>

#include <string>

#include "common/ShellScreenFixture.hpp"
#include "platform/InputField.hpp"
#include "platform/Json.hpp"
#include "platform/Time.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold::testing {
namespace {

using Kind = ScriptCommand::Kind;

// Each command goes through shellPlayer.Run, which gives nullopt on success and otherwise a text
// naming the problem. Answers such as state and screen are written to `output` and parsed from
// there.
class ScriptShellCommandsTest : public ShellScreenFixture {
protected:
    // `more` is pasted straight after the game id inside the JSON object, so it is either empty or
    // starts with a comma, as in `,"coins":200`. The record and the saved Classic board are stored
    // before ResetInstances and LoadShipped, so that the screen starts from them.
    void LaunchOn(const std::string& game, const std::string& more = "") {
        store.SetString(StoreKeys::UserProgress,
                        R"({"currentGameId":")" + game + "\"" + more + "}");
        StoreGame("Classic", {5, 5}, {{0, 0, 3}, {2, 2, 5}}, {1});
        ResetInstances();
        LoadShipped();
    }
    std::optional<std::string> Run(ScriptCommand command) {
        return shellPlayer.Run(command, output);
    }
    std::optional<std::string> TapName(const std::string& name) {
        return Run({.kind = Kind::Tap, .name = name});
    }
    // `output` is shared by all commands, so it is emptied first to leave nothing but this answer
    // for the parser.
    json::Json State() {
        output.clear();
        EXPECT_EQ(Run({.kind = Kind::State}), std::nullopt);
        return json::Json::parse(output);
    }

    // Built from the base class's runner and ads, which exist before this member and outlive it.
    ScriptPlayer shellPlayer{runner, nullptr, &ads};
    std::string output;
};

TEST_F(ScriptShellCommandsTest, ATapThatCannotLandNamesTheElementAndWhy) {
    LaunchOn("Classic");
    struct Case {
        const char* name;
        const char* problem;
    };
    // Each text is a part of the whole message, looked up with find. The one for "Label" stops
    // after "names", so the test does not depend on how many elements share that name.
    const Case cases[] = {
        {"NoSuchButton", "no element is named \"NoSuchButton\""},
        {"Label", "\"Label\" names"},
        {"BoostersPanel/Nothing", "no element is named \"Nothing\" below \"BoostersPanel\""},
        {"GameBuy", "\"GameBuy\" is hidden"},
        {"ScoreCaption", "takes no taps"},
    };
    for (const Case& c : cases) {
        const auto problem = TapName(c.name);
        // Has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }

    ASSERT_EQ(TapName("PauseButton"), std::nullopt);
    const auto covered = TapName("NextGame");
    ASSERT_TRUE(covered);
    // The quote after PausePanel is left open on purpose: either the panel or an element below it
    // may be the one in front of NextGame.
    EXPECT_NE(covered->find("\"NextGame\" is covered by \"PauseLayer/PausePanel"),
              std::string::npos)
        << *covered;
    EXPECT_EQ(State()["timeScale"], 0.0f) << "the pause screen stops game time";
    ASSERT_EQ(TapName("Resume"), std::nullopt);
    EXPECT_EQ(State()["timeScale"], 1.0f);
}

TEST_F(ScriptShellCommandsTest, ALockedGameIsBoughtByTapsAndTheStateShowsThePurchase) {
    LaunchOn("Classic", R"(,"coins":200)");
    ASSERT_EQ(TapName("NextGame"), std::nullopt);
    json::Json state = State();
    EXPECT_EQ(state["gameId"], "Tall");
    EXPECT_EQ(state["timeScale"], 0.0f);
    // The advertisement is closed only after kInterstitialCloseSeconds have run, and a frame
    // follows before the offer is read and tapped.
    runner.Advance(LocalAdProvider::kInterstitialCloseSeconds);
    ads.Close();
    runner.Frame();
    EXPECT_EQ(Named<Text>("GamePrice")->Value(), "150");
    ASSERT_EQ(TapName("GameBuy"), std::nullopt);
    state = State();
    // 200 coins at launch less the price of 150 leaves 50.
    EXPECT_EQ(state["coins"], 50);
    EXPECT_EQ(state["purchased"], json::Json::array({"Tall"}));
    EXPECT_EQ(state["timeScale"], 1.0f);
    EXPECT_EQ(state["lastChanceUsed"], false);
}

TEST_F(ScriptShellCommandsTest, ABoosterIsArmedByNameAndUsedOnATappedCell) {
    LaunchOn("Classic", R"(,"purchasedItems":["ClassicClearBrick"])");
    EXPECT_EQ(State()["boosters"], json::Json({{"ClassicClearBrick", 1}}));
    ASSERT_EQ(TapName("Booster_ClearBrick"), std::nullopt);
    ASSERT_EQ(Run({.kind = Kind::TapCell, .cell = {2, 2}}), std::nullopt);
    runner.Advance(1);
    const json::Json state = State();
    // A used-up booster stays in the state with a count of 0; its key does not vanish.
    EXPECT_EQ(state["boosters"], json::Json({{"ClassicClearBrick", 0}}));
    // Cell 2,2 was stored with a 5 and is now empty, while the 3 at 0,0 shows that the booster
    // cleared just the tapped cell.
    EXPECT_EQ(state["field"][GameState::FieldIndex({2, 2}, 5)], 0);
    EXPECT_EQ(state["field"][GameState::FieldIndex({0, 0}, 5)], 3);
    // The board is 5 wide, so columns run from 0 to 4 and column 5 must give a problem.
    EXPECT_TRUE(Run({.kind = Kind::TapCell, .cell = {5, 0}}));
}

TEST_F(ScriptShellCommandsTest, AdsModeAndScreenShowWhatThePlayerSees) {
    LaunchOn("Grand");
    // Set before the tap on GameWatchAds, which then finds no video and brings up the warning.
    ASSERT_EQ(Run({.kind = Kind::Ads, .adMode = AdMode::None}), std::nullopt);
    ASSERT_EQ(TapName("GameWatchAds"), std::nullopt);
    output.clear();
    ASSERT_EQ(Run({.kind = Kind::Screen}), std::nullopt);
    const json::Json screen = json::Json::parse(output);
    json::Json byName = json::Json::object();
    for (const auto& element : screen["elements"]) {
        byName[element["path"].get<std::string>()] = element;
    }
    ASSERT_TRUE(byName.contains("Shell/AdsWarning")) << "no video ready: the warning shows";
    EXPECT_FALSE(byName.contains("Shell/GameOffer/GameBuy")) << "hidden elements are left out";
    const json::Json& name = byName["Shell/Navigation/GameName"];
    EXPECT_EQ(name["text"], "Grand  7 × 7");
    // The key is left out for a plain text, whereas the pause control below carries both "on" and
    // "interactable".
    EXPECT_FALSE(name.contains("interactable"));
    const json::Json& pause = byName["Shell/PauseButton"];
    EXPECT_EQ(pause["name"], "PauseButton");
    EXPECT_EQ(pause["on"], false);
    EXPECT_EQ(pause["interactable"], true);
    EXPECT_EQ(pause["rect"].size(), 4u);
    EXPECT_GE(pause["rect"][2].get<float>(), 96.0f);

    const auto missing = Run({.kind = Kind::Type, .name = "GameName", .text = "x"});
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("is not a text input"), std::string::npos);
}

TEST_F(ScriptShellCommandsTest, TypeKeepsTheNameInputsLimitAndCharacterRulesAsTheKeyboardDoes) {
    LaunchOn("Classic");
    // The panels are switched on directly, with no taps leading to them, so that their inputs can
    // be typed into.
    for (const char* panel : {"LoginPanel", "Leaderboard", "ChangeNamePanel"}) {
        Named(panel)->SetActive(true);
    }
    struct Case {
        const char* input;
        std::string typed;
        std::string kept;
    };
    std::string accents;
    for (int i = 0; i < 25; ++i) {
        accents += "ë";
    }
    // The limit is 24 characters: the first input has 30 and keeps A to X. The tab and the control
    // character are dropped without ending the text. The 25 accented letters take two bytes each,
    // so cutting 2 of the 50 bytes leaves 24 letters, which shows that characters are counted and
    // not bytes.
    const Case cases[] = {
        {"NickNameInput", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"NickNameInput", "Zo\të\x01", "Zoë"},
        {"ChangeNameInput", accents, accents.substr(0, accents.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(Run({.kind = Kind::Type, .name = c.input, .text = c.typed}), std::nullopt);
        EXPECT_EQ(Named<InputField>(c.input)->Value(), c.kept);
    }
}

}  // namespace
}  // namespace sevenfold::testing
