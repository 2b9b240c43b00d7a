// The shipped game screen in every theme: every themed element follows the theme live, and
// the theme panel is played through taps on its named elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ContrastCheck.hpp"
#include "common/GameScreenFixture.hpp"
#include "platform/Camera.hpp"
#include "platform/ColorText.hpp"
#include "platform/Image.hpp"
#include "platform/Json.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "progress/UserProgress.hpp"
#include "sound/SfxButton.hpp"
#include "themes/ThemeController.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold::testing {
namespace {

// Full paths from the root, as the runner's Find and Tap are given them here. The script test uses
// just the last name of a path, so renaming an element has to be followed in both places.
constexpr const char* kToggle = "Themes/ThemesToggle";
constexpr const char* kCard = "Themes/ThemePanel/Card";
constexpr const char* kPlay = "Themes/ThemePanel/Card/ThemePlay";
constexpr const char* kBuy = "Themes/ThemePanel/Card/ThemeMonetize/ThemeBuy";
constexpr const char* kWatchAds = "Themes/ThemePanel/Card/ThemeMonetize/ThemeWatchAds";
constexpr const char* kGetCoins = "Themes/ThemePanel/Card/ThemeMonetize/ThemeGetCoins";
constexpr const char* kClose = "Themes/ThemePanel/Card/ThemeClose";
// Classic's themes: Daylight and Contrast free, Fruit for 150 coins, Night for 2 videos.
constexpr int kDaylight = 0, kContrast = 1, kFruit = 2, kNight = 3;

// The index is the theme's position in its game's list, so Tile(kFruit) ends in ThemeTile2. The
// screen has tiles 0 to 7, and those past the last theme stay hidden.
std::string Tile(int index) {
    return "Themes/ThemePanel/Card/Tiles/ThemeTile" + std::to_string(index);
}

// The tests change the theme either through taps on the panel or directly on ThemeController, then
// compare the screen with the presets in `themes`. Current() is the theme on show and Stored() the
// one in the progress record; they may differ while a locked theme is being tried.
class ThemeScreenTest : public GameScreenFixture {
protected:
    void SetUp() override {
        themes = ThemesCollection::Load("Classic").themes;
        // The constants kDaylight to kNight index this list, so a Classic with fewer or more
        // themes stops each test before a wrong preset is read.
        ASSERT_EQ(themes.size(), 4u);
    }

    // An element that does not exist and one that is hidden, itself or through a parent, both give
    // false. A false result therefore does not prove that the path is right.
    bool Shown(const std::string& path) const {
        const Element* element = runner.Find(path);
        return element != nullptr && element->ActiveInHierarchy();
    }
    // Works for images and texts alike, since it asks for their common Graphic. The path must
    // exist, because the result is dereferenced unchecked; the same holds for PriceOn.
    ColorRgba ColorOf(const std::string& path) const { return runner.Find<Graphic>(path)->Color(); }
    std::string PriceOn(int tile) const {
        return runner.Find<Text>(Tile(tile) + "/Price")->Value();
    }
    // Which of the play control and the monetize controls show.
    std::string Offer() const {
        // Names are joined with "+" in the order of the list, so buy and watch together would read
        // "buy+watch". Comparing with a single name thus also proves that the other three controls
        // are hidden.
        std::string shown;
        for (const auto& [path, name] : {std::pair{kPlay, "play"},
                                         {kBuy, "buy"},
                                         {kWatchAds, "watch"},
                                         {kGetCoins, "coins"}}) {
            if (Shown(path)) {
                shown += shown.empty() ? name : std::string("+") + name;
            }
        }
        return shown;
    }
    static std::string Current() { return ThemeController::Instance().CurrentTheme().name; }
    static std::optional<std::string> Stored() { return UserProgress::Current().CurrentThemeId(); }

    std::vector<std::shared_ptr<const ThemePreset>> themes;
};

TEST_F(ThemeScreenTest, EveryThemedElementFollowsTheThemeLiveAlsoWhileHidden) {
    LoadShipped();
    // Shown once, so that the panel's appliers have started; hidden from then on.
    runner.Tap(kToggle);
    runner.Tap(kClose);
    ASSERT_FALSE(Shown(kCard));
    Element* field = runner.Find("Classic/Field");
    ASSERT_NE(field, nullptr);
    Element* emptyCell = field->Find("EmptyCell");
    ASSERT_NE(emptyCell, nullptr);
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme->name);
        ThemeController::Instance().SetCurrentTheme(theme);
        runner.Frame();
        EXPECT_EQ(runner.GetEngine().ClearColor(), theme->backgroundColor);
        EXPECT_EQ(runner.Find<Image>("Background/Backdrop")->Picture(), theme->backgroundSprite);
        EXPECT_EQ(ColorOf("Background/Backdrop"), theme->backgroundColor);
        EXPECT_EQ(field->GetComponent<Image>()->Color(), theme->fieldColor);
        EXPECT_EQ(emptyCell->GetComponent<Image>()->Color(), theme->emptyColor);
        for (const char* text : {"Background/Score", "Background/BestScore", "Background/Coins",
                                 "Background/ScoreCaption"}) {
            EXPECT_EQ(ColorOf(text), theme->text) << text;
        }
        EXPECT_EQ(ColorOf(kToggle), theme->fieldColor);
        // The card is hidden at this point, so this and the close icon below show that inactive
        // elements are recoloured too, and not just when the panel next opens.
        EXPECT_EQ(ColorOf(kCard), theme->backgroundColor);
        EXPECT_EQ(ColorOf(std::string(kClose) + "/Icon"), theme->text);
    }
}

TEST_F(ThemeScreenTest, ALockedThemeIsTriedLiveAndClosingRestoresTheLastUsableOne) {
    LoadShipped();
    runner.Tap(kToggle);
    ASSERT_TRUE(Shown(kCard));
    for (int i = 0; i < 8; ++i) {
        // Classic has four themes for eight tiles: 0 to 3 show, 4 to 7 do not. The check mark sits
        // on Daylight, the theme in use at the start.
        EXPECT_EQ(Shown(Tile(i)), i < 4) << i;
        if (i < 4) {
            EXPECT_EQ(Shown(Tile(i) + "/CheckMark"), i == kDaylight) << i;
        }
    }
    EXPECT_EQ(Offer(), "play");
    // Free themes show no price; locked ones what is left to pay.
    EXPECT_EQ(PriceOn(kContrast), "");
    EXPECT_EQ(PriceOn(kFruit), "150");
    EXPECT_EQ(PriceOn(kNight), "2");
    // The bare numbers 150 and 2 do not say what is to be paid; the Ads mark shows on the theme
    // priced in videos and is absent from the one priced in coins.
    EXPECT_FALSE(Shown(Tile(kFruit) + "/Ads"));
    EXPECT_TRUE(Shown(Tile(kNight) + "/Ads"));

    runner.Tap(Tile(kContrast));
    EXPECT_EQ(Current(), "Contrast");
    EXPECT_EQ(Offer(), "play");
    runner.Tap(Tile(kFruit));
    EXPECT_EQ(Current(), "Fruit");
    EXPECT_EQ(ColorOf("Background/Backdrop"), themes[kFruit]->backgroundColor);
    // This test gives the player no coins, so Fruit leads to getting some. With 200 coins the same
    // tile offers "buy", as the next test shows.
    EXPECT_EQ(Offer(), "coins");
    EXPECT_TRUE(Shown(Tile(kFruit) + "/CheckMark"));
    EXPECT_FALSE(Shown(Tile(kContrast) + "/CheckMark"));
    runner.Tap(Tile(kNight));
    EXPECT_EQ(Offer(), "watch");

    // The tiles tapped were Contrast, Fruit and Night, the last two still locked. Closing must go
    // back to Contrast, neither keeping Night nor falling all the way back to Daylight.
    runner.Tap(kClose);
    EXPECT_FALSE(Shown(kCard));
    EXPECT_EQ(Current(), "Contrast");
    EXPECT_EQ(Stored(), "Contrast");
    EXPECT_EQ(ColorOf("Background/Backdrop"), themes[kContrast]->backgroundColor);
    EXPECT_NE(player.StateJson().find("\"themeId\":\"Contrast\""), std::string::npos);
}

TEST_F(ThemeScreenTest, BuyingWithCoinsRecordsOnceStoresTheThemeAndShowsPlay) {
    UserProgress::Current().SetCoins(200);
    LoadShipped();
    // Opening and closing several times before the purchase would expose handlers that pile up
    // with each visit: one tap on buy would then record Fruit more than once.
    for (int visit = 0; visit < 3; ++visit) {
        runner.Tap(kToggle);
        runner.Tap(kClose);
    }
    runner.Tap(kToggle);
    runner.Tap(Tile(kFruit));
    ASSERT_EQ(Offer(), "buy");
    runner.Tap(kBuy);
    // 200 less 150. The theme is stored by the purchase itself, before PLAY or the close control
    // is tapped.
    EXPECT_EQ(UserProgress::Current().Coins(), 50);
    EXPECT_EQ(UserProgress::Current().GetItemsPurchasedCount("Fruit"), 1);
    EXPECT_EQ(Stored(), "Fruit");
    EXPECT_EQ(Offer(), "play");
    // A bought theme looks like a free one: no price is left on its tile.
    EXPECT_EQ(PriceOn(kFruit), "");
    runner.Tap(kPlay);
    EXPECT_EQ(Current(), "Fruit");
    EXPECT_EQ(Stored(), "Fruit");
}

// Both the close control and PLAY close the panel (the toggle goes off with it) and keep the
// theme chosen; a second visit opens again.
TEST_F(ThemeScreenTest, CloseAndPlayBothCloseThePanelAndStoreTheChosenTheme) {
    LoadShipped();
    for (const char* control : {kClose, kPlay}) {
        SCOPED_TRACE(control);
        runner.Tap(kToggle);
        ASSERT_TRUE(Shown(kCard));
        // Picks the theme not in use, so that each round makes a real change: Contrast in the
        // first, starting from Daylight, and Daylight in the second.
        const int chosen = Current() == "Contrast" ? kDaylight : kContrast;
        runner.Tap(Tile(chosen));
        runner.Tap(control);
        EXPECT_FALSE(Shown(kCard));
        // A toggle left on would make the next round's tap switch it off instead of opening the
        // panel.
        EXPECT_FALSE(runner.Find<Toggle>(kToggle)->IsOn());
        EXPECT_EQ(Current(), themes[chosen]->name);
        EXPECT_EQ(Stored(), themes[chosen]->name);
    }
}

// As `sevenfold script` plays it: taps by stable name, the colours `screen` reports, `state`'s
// themeId.
TEST_F(ThemeScreenTest, AScriptTriesAThemeSeesItsColoursAndKeepsIt) {
    LoadShipped();
    std::string output;
    // Expects rather than asserts, since an ASSERT in a lambda would only leave the lambda; a
    // failed tap is reported by name and the test goes on.
    auto tap = [&](const char* name) {
        EXPECT_EQ(player.Run({.kind = ScriptCommand::Kind::Tap, .name = name}, output),
                  std::nullopt)
            << name;
    };
    tap("ThemesToggle");
    tap("ThemeTile1");
    const json::Json screen = json::Json::parse(player.ScreenJson());
    std::map<std::string, std::string> colours;
    for (const json::Json& element : screen["elements"]) {
        // Elements that draw nothing carry no colour and are kept out of the map.
        if (element.contains("color")) {
            colours[element["path"].get<std::string>()] = element["color"].get<std::string>();
        }
    }
    EXPECT_EQ(colours["Background/Backdrop"], FormatColor(themes[kContrast]->backgroundColor));
    EXPECT_EQ(colours["Background"], FormatColor(themes[kContrast]->backgroundColor));
    EXPECT_EQ(colours["Background/Score"], "#FFFFFFFF");
    // Uses count because operator[] would add an empty entry for the missing path.
    EXPECT_EQ(colours.count("Themes/ThemePanel/Card/Tiles/ThemeTile1"), 0u) << "draws nothing";
    tap("ThemeClose");
    EXPECT_NE(player.StateJson().find("\"themeId\":\"Contrast\""), std::string::npos);
}

// The open panel, its tiles included (each in its own theme's text and field colours), in
// every theme of every game, tried through the tiles as a player would.
TEST_F(ThemeScreenTest, TheOpenPanelIsLegibleInEveryThemeOfEveryGame) {
    LoadShipped();
    for (const GamePreset& game : boot.Content().presets) {
        SCOPED_TRACE(game.name);
        UserProgress::Current().SetCurrentGameId(game.name);
        // Lets the screen take up the new game before its theme panel is opened.
        runner.Frame();
        runner.Tap(kToggle);
        ASSERT_TRUE(Shown(kCard));
        // Read after the change of game, so these are the themes of the game now on screen, in the
        // order of its tiles.
        const auto gameThemes = ThemeController::Instance().GetThemes();
        for (std::size_t i = 0; i < gameThemes.size(); ++i) {
            runner.Tap(Tile(static_cast<int>(i)));
            runner.Frame();
            // Without this a tap that missed its tile would have the previous theme checked again
            // and pass.
            ASSERT_EQ(Current(), gameThemes[i]->name);
            const std::vector<std::string> faults = ContrastCheck::Run(runner.GetEngine());
            EXPECT_TRUE(faults.empty()) << ThemeController::Instance().CurrentTheme().name << ": "
                                        << ::testing::PrintToString(faults);
        }
        // Closes the panel so that the toggle tap for the next game opens it again.
        runner.Tap(kClose);
    }
}

// The pause screen's mute toggle stands out from the dimmed screen in every theme of every
// game, with sound on and off.
TEST_F(ThemeScreenTest, ThePauseScreensMuteToggleIsLegibleInEveryThemeOnAndOff) {
    LoadShipped();
    runner.Tap("Shell/PauseButton");
    ASSERT_TRUE(Shown("PauseLayer/PausePanel"));
    const Image* icon = runner.Find<SfxButton>("PauseLayer/PausePanel/MuteToggle")->icon.Get();
    ASSERT_NE(icon, nullptr);
    for (const GamePreset& game : boot.Content().presets) {
        for (const auto& theme : ThemesCollection::Load(game.name).themes) {
            // Themes of all games are set directly on the controller while the pause screen stays
            // open; the current game does not change.
            ThemeController::Instance().SetCurrentTheme(theme);
            for (const bool on : {true, false}) {
                SCOPED_TRACE(game.name + "/" + theme->name + (on ? " on" : " off"));
                // The control flips the sound, so it is tapped only when the state differs from
                // the one wanted. Each theme ends with the sound off, so the next one starts with
                // a tap that turns it on.
                if (SfxButton::IsOn() != on) {
                    runner.Tap("PauseLayer/PausePanel/MuteToggle");
                }
                ASSERT_EQ(icon->Picture(), on ? "Icons/SoundOn" : "Icons/SoundOff");
                std::vector<const Element*> checked;
                const std::vector<std::string> faults =
                    ContrastCheck::Run(runner.GetEngine(), &checked);
                // An empty list of faults would also result if the icon had not been looked at, so
                // the test requires it among the elements checked.
                EXPECT_NE(std::find(checked.begin(), checked.end(), &icon->GetElement()),
                          checked.end());
                EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            }
        }
    }
}

// Both pictures of a booster out of stock, its button's and its purchase panel's, as the
// player opens the panel.
TEST_F(ThemeScreenTest, TheBoosterIconsAreLegibleInEveryThemeOnTheButtonAndInThePurchasePanel) {
    LoadShipped();
    // With none in stock, a tap on the booster opens its purchase panel instead of arming it.
    runner.Tap("Shell/BoostersRow/Booster_ClearBrick");
    ASSERT_TRUE(Shown("Shell/BoostersShop/BoostersPanel"));
    // Looked up once, with the panel open, and compared by address with the elements checked under
    // each theme.
    const std::vector<const Element*> icons{
        runner.Find("Shell/BoostersRow/Booster_ClearBrick/Icon"),
        runner.Find("Shell/BoostersShop/BoostersPanel/Card/Icon")};
    for (const GamePreset& game : boot.Content().presets) {
        for (const auto& theme : ThemesCollection::Load(game.name).themes) {
            SCOPED_TRACE(game.name + "/" + theme->name);
            ThemeController::Instance().SetCurrentTheme(theme);
            std::vector<const Element*> checked;
            const std::vector<std::string> faults =
                ContrastCheck::Run(runner.GetEngine(), &checked);
            for (const Element* icon : icons) {
                EXPECT_NE(std::find(checked.begin(), checked.end(), icon), checked.end());
            }
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        }
    }
}

// Theme roles of any description, through the registry's binder: list entries clamped, an
// own alpha kept, a colour field that is no drawing's (a camera's) followed too, and nothing
// called once the element is gone.
TEST_F(ThemeScreenTest, RoleColoursOfADescriptionFollowTheThemeByTheirRules) {
    std::vector<std::string> problems;
    // Index 7 lies past the end of the button colours and -2 before their start. "Half" sets its
    // own alpha, "Gone" is destroyed before the themes change, and the camera's clear colour is a
    // field outside any drawing.
    const auto description = ScreenDescription::Read(json::Json::parse(R"({
      "screen": "Roles",
      "roots": [{"name": "Root", "layer": {},
        "components": [{"type": "Camera", "clearColor": {"colorType": "Field"}}],
        "children": [
          {"name": "Past", "drawing": {"type": "Image", "color": {"colorType": "Button", "index": 7}}},
          {"name": "Below", "drawing": {"type": "Image", "color": {"colorType": "Button", "index": -2}}},
          {"name": "Half", "drawing": {"type": "Text", "text": "x",
            "color": {"colorType": "Text", "setAlpha": false, "alpha": 0.5}}},
          {"name": "Gone", "drawing": {"type": "Image", "color": {"colorType": "Empty"}}}
        ]}]})"),
                                                     "Roles.json", boot.Registry(), problems);
    ASSERT_TRUE(description) << ::testing::PrintToString(problems);
    // The builder captures the local description by reference, so "Roles" may be loaded only while
    // this test is running.
    runner.Register("Roles", [&](Screen& screen) {
        ScreenBuilder::Build(*description, boot.Registry(), screen);
    });
    runner.Load("Roles");
    runner.Find("Root/Gone")->Destroy();
    // A frame runs after the destruction, so that the theme changes below meet a binding whose
    // element has gone.
    runner.Frame();
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme->name);
        ThemeController::Instance().SetCurrentTheme(theme);
        EXPECT_EQ(runner.Find<Camera>("Root")->ClearColor(), theme->fieldColor);
        // 7 is clamped to the last button colour, and -2 on the next line to the first.
        EXPECT_EQ(ColorOf("Root/Past"), theme->buttonColors.back());
        EXPECT_EQ(ColorOf("Root/Below"), theme->buttonColors.front());
        // The theme gives the colour and the description the alpha, so the expected value is the
        // theme's text colour with its alpha replaced by 0.5.
        ColorRgba half = theme->text;
        half.a = 0.5f;
        EXPECT_EQ(ColorOf("Root/Half"), half);
    }
}

}  // namespace
}  // namespace sevenfold::testing
