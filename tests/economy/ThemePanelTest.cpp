// The theme panel played through taps on its named elements: tiles, the play control, the
// monetize button and the close button, over the local advertising package.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ContentScope.hpp"
#include "common/ProgressFixture.hpp"
#include "common/ScreenKit.hpp"
#include "economy/AdsManager.hpp"
#include "economy/MonetizeButton.hpp"
#include "economy/ThemePanel.hpp"
#include "economy/ThemePreview.hpp"
#include "platform/ColorText.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/Resources.hpp"
#include "platform/Services.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "progress/StoreKeys.hpp"
#include "themes/SetThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// Builds a small screen in code, drives it by taps and compares three things: what shows, which
// theme is in use and what the saved progress holds. The fixture's constructor registers a
// collection of six themes; Launch then writes the progress and only after that loads the screen,
// so the panel starts from the saved state. The tests open the panel with its toggle, tap tiles
// and read the result through Offer, Current, Stored and Backdrop. Elements are found by path, so
// the strings here have to match the names given in Build. The advertising provider runs on the
// runner's clock, so a video ends only when a test advances it.
constexpr const char* kTiles = "Canvas/ThemePanel/Content/Tiles/";
constexpr const char* kPlay = "Canvas/ThemePanel/Content/ThemePlay";
constexpr const char* kClose = "Canvas/ThemePanel/Content/ThemeClose";
constexpr const char* kBuy = "Canvas/ThemePanel/Content/ThemeMonetize/ThemeBuy";
constexpr const char* kWatchAds = "Canvas/ThemePanel/Content/ThemeMonetize/ThemeWatchAds";
constexpr const char* kGetCoins = "Canvas/ThemePanel/Content/ThemeMonetize/ThemeGetCoins";

// Six themes, in display order: two free, one for 100 coins, one for 3 videos, one for 50
// coins that the player owns, one for a single video.
struct ShopTheme {
    // Also the id under which purchases and progress are recorded: Launch passes "Owned" and
    // "Video" to the progress.
    const char* name;
    // 0 asks for coins and 1 for watched videos, with the amount in value: {1, 3} is three videos,
    // {0, 0} is free.
    int type;
    int value;
};
constexpr ShopTheme kShop[] = {{"Free", 0, 0},  {"Plain", 0, 0},  {"Gold", 0, 100},
                               {"Video", 1, 3}, {"Owned", 0, 50}, {"Quick", 1, 1}};
// Positions in kShop, used as tile numbers too, so a theme moved in the table has to move here as
// well.
constexpr int kFree = 0, kPlain = 1, kGold = 2, kVideo = 3, kOwned = 4, kQuick = 5;

// Doubles one hex digit into a colour channel: 1 gives "11" and 6 gives "66". The argument must
// lie in 0 to 15. Callers pass the theme's index plus one, so no theme gets the channel "00".
std::string Channel(int i) {
    const char digits[] = "0123456789ABCDEF";
    // The braces choose the initializer-list constructor, which makes a string of these two
    // characters.
    return {digits[i], digits[i]};
}

// One tile: the tap area with three sample bricks (with faces), a background part, the price,
// the advertisement icon and a check mark; laid out four to a row.
ThemePreview& BuildTile(Element& root) {
    // The tile already hangs under its parent when this runs, so its own index is the child count
    // less one: the sixth tile finds six children and takes index 5.
    const int index = static_cast<int>(root.Parent()->ChildCount()) - 1;
    root.Rect().SetSizeDelta({200, 200});
    // index / 4 is an integer division done before the cast. Index 5 is column 1 of row 1: x = 1 *
    // 230 - 345 = -115 and y = 300 - 1 * 250 = 50. The four columns run evenly from -345 to 345.
    root.Rect().SetAnchoredPosition(
        {static_cast<float>(index % 4) * 230 - 345, 300 - static_cast<float>(index / 4) * 250});
    root.AddComponent<Graphic>();
    ThemePreview& tile = root.AddComponent<ThemePreview>();
    tile.button = &root.AddComponent<Button>();
    auto image = [](Element& parent, std::string name) -> Image& {
        Image& made = parent.CreateChild(std::move(name)).AddComponent<Image>();
        // The pictures lie over the tile, so they are taken out of hit testing and the tap reaches
        // the button on the root. The price text below is treated alike.
        made.SetRaycastTarget(false);
        return made;
    };
    tile.background.emplace_back(&image(root, "Background"));
    for (int i = 0; i < 3; ++i) {
        Image& body = image(root, "Brick" + std::to_string(i));
        tile.bricks.emplace_back(&body);
        // The face is a child of its brick's body, and both lists grow in the same pass, so entry
        // b of each belongs to the same sample brick.
        tile.brick_image.emplace_back(&image(body.GetElement(), "Face"));
    }
    Text& price = root.CreateChild("Price").AddComponent<Text>();
    price.SetRaycastTarget(false);
    tile.price = &price;
    tile.ads = &image(root, "Ads");
    tile.checkMarks.emplace_back(&root.CreateChild("CheckMark"));
    return tile;
}

class ThemePanelTest : public ProgressFixture {
protected:
    ThemePanelTest() {
        // The provider is a member of this fixture and is handed over by pointer, hence the reset
        // to null in the destructor.
        Services::SetAds(&ads);
        json::Json themes = json::Json::array();
        for (int i = 0; i < 6; ++i) {
            const std::string c = Channel(i + 1);
            // For Gold, i is 2 and the channel "33": buttons #330000 and #003300, field #000033,
            // text #333300, background #330033. Each of these properties fills other channels, so
            // a colour taken from the wrong property, or from another theme, fails the comparison.
            themes.push_back({{"name", kShop[i].name},
                              {"price", {{"type", kShop[i].type}, {"value", kShop[i].value}}},
                              {"labelColors", {"#FFFFFF"}},
                              {"spriteColors", {"#000000"}},
                              {"buttonColors", {"#" + c + "0000", "#00" + c + "00"}},
                              {"fieldColor", "#0000" + c},
                              {"text", "#" + c + c + "00"},
                              {"backgroundColor", "#" + c + "00" + c},
                              {"diceSprite", {"Dice/" + c, "Dice/" + c + "b"}}});
        }
        // The two collection names end in the game ids the tests use, "Shop" and "Other".
        Resources::RegisterData("Themes/ThemesCollectionShop", {{"themes", themes}});
        // Serves the test that changes the game while the panel is open; its background is the
        // colour expected on the backdrop there.
        Resources::RegisterData(
            "Themes/ThemesCollectionOther",
            {{"themes", {{{"name", "Other"}, {"backgroundColor", "#123456"}}}}});
    }
    ~ThemePanelTest() override {
        // The flag is static and outlives the fixture. A test that ended with it set would let a
        // locked theme pass in the next one.
        ThemePanel::watchAds = false;
        Services::SetAds(nullptr);
    }

    // The game "Shop" with its saved state (stored theme as given), owning "Owned", with these
    // coins and this advertisement progress toward "Video".
    void Launch(std::optional<std::string> storedTheme = std::nullopt, int coins = 0,
                int videoProgress = 0) {
        UserProgress& progress = UserProgress::Current();
        auto state = std::make_shared<GameState>();
        // Without a stored theme the first of the collection, "Free", comes up as the current one.
        state->SetThemeId(std::move(storedTheme));
        // The state is in place before its game becomes current, and purchases, coins and video
        // progress follow before the screen is loaded.
        progress.SetGameState("Shop", state);
        progress.SaveGameState("Shop");
        progress.SetCurrentGameId("Shop");
        progress.OnItemPurchased("Owned");
        progress.SetCoins(coins);
        progress.SetItemPurchaseProgress("Video", videoProgress);
        // Build uses no fixture member, so the screen can be built again from nothing but the
        // saved progress.
        runner.Register("Shop", [](Screen& screen) { Build(screen); });
        runner.Load("Shop");
        // The advertising package answers its initialisation in a later frame.
        runner.Frame();
    }

    static Button& AddButton(Element& parent, std::string name, Float2 position) {
        return Box(parent, std::move(name), position, {200, 100}).AddComponent<Button>();
    }

    // Sets by hand the references that the panel and the monetize button take as public fields.
    // Child names make up the paths at the top, so renaming or re-parenting an element here breaks
    // the lookups.
    static void Build(Screen& screen) {
        screen.CreateRoot("Ads").AddComponent<AdsManager>();
        Element& canvas = screen.CreateCanvas("Canvas");
        // Stands for the rest of the screen: it follows the theme behind the panel.
        Element& backdrop = canvas.CreateChild("Backdrop");
        backdrop.AddComponent<Image>().SetRaycastTarget(false);
        // Gives the tests a second witness besides the controller: the colour read by Backdrop
        // shows which theme has really reached the screen.
        backdrop.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Background;

        // Hangs on the canvas and not inside the panel, so it can still be tapped while the
        // content is inactive.
        Toggle& toggle = Box(canvas, "ThemesToggle", {0, -850}, {150, 100}).AddComponent<Toggle>();
        Element& holder = canvas.CreateChild("ThemePanel");
        ThemePanel& panel = holder.AddComponent<ThemePanel>();
        Element& content = Box(holder, "Content", {0, 100}, {1000, 1400});
        // Starts closed. The panel component sits on the holder above, which stays active and can
        // react to the toggle; only this child is switched.
        content.SetActive(false);
        Element& tiles = content.CreateChild("Tiles");
        Button& play = AddButton(content, "ThemePlay", {-250, -500});
        Button& close = AddButton(content, "ThemeClose", {400, 600});
        Element& monetizeHolder = content.CreateChild("ThemeMonetize");
        monetizeHolder.Rect().SetAnchoredPosition({0, -500});
        MonetizeButton& monetize = monetizeHolder.AddComponent<MonetizeButton>();
        monetize.buy = &AddButton(monetizeHolder, "ThemeBuy", {-250, -100});
        monetize.watchAds = &AddButton(monetizeHolder, "ThemeWatchAds", {0, -100});
        monetize.getCoins = &AddButton(monetizeHolder, "ThemeGetCoins", {250, -100});
        monetize.loading = &monetizeHolder.CreateChild("Loading");
        Element& warning = Box(canvas, "AdsWarning", {0, 800}, {400, 100});
        warning.SetActive(false);
        monetize.adsWarningPanel = &warning;
        // The panel and the monetize button refer to each other; the other half of the link is set
        // at the end.
        monetize.themePanel = &panel;

        panel.showToggle = &toggle;
        panel.content = &content;
        // Both controls close the panel, so a tap on play ends a visit just as the close button
        // does.
        panel.hideButtons = {&play, &close};
        // The template's name plus a running number gives the tiles their names, ThemeTile0,
        // ThemeTile1 and so on, which TilePath relies on.
        panel.previewTemplate = Template<ThemePreview>("ThemeTile", BuildTile);
        panel.themePreviewParent = &tiles;
        panel.playButton = &play.GetElement();
        panel.monetizeButton = &monetize;
    }

    static std::string TilePath(int index) {
        // The parentheses make the right side a std::string first; without them two character
        // pointers would be added, which does not compile. Index 2 gives the tiles path followed
        // by "ThemeTile2".
        return kTiles + ("ThemeTile" + std::to_string(index));
    }
    // Dereferences the lookup without a check, so it may be called only for a tile that exists.
    ThemePreview& Tile(int index) { return *runner.Find<ThemePreview>(TilePath(index)); }
    void Open() { runner.Tap("Canvas/ThemesToggle"); }
    void TapTile(int index) { runner.Tap(TilePath(index)); }
    void Close() { runner.Tap(kClose); }
    // The assertion needs a function returning void. When it fails it leaves this helper only, and
    // the calling test goes on.
    void WatchVideo() {
        ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Rewarded);
        // Runs a little past the length of the video, so its end and the reward fall within this
        // call.
        runner.Advance(LocalAdProvider::kRewardedSeconds + 0.3f);
    }

    // False for a missing element as well as for one below an inactive parent, so closing the
    // content hides the tiles in this sense too.
    bool Shown(const std::string& path) const {
        const Element* element = runner.Find(path);
        return element != nullptr && element->ActiveInHierarchy();
    }
    static std::string Current() { return ThemeController::Instance().CurrentTheme().name; }
    // The choice kept for the current game, which can differ from Current: a locked theme being
    // tried is in use but not stored.
    static std::optional<std::string> Stored() { return UserProgress::Current().CurrentThemeId(); }
    ColorRgba Backdrop() const { return runner.Find<Image>("Canvas/Backdrop")->Color(); }
    // Repeats the pattern of backgroundColor in the constructor, and the two have to change
    // together. Theme 2 gives #330033.
    static ColorRgba BackgroundOf(int theme) {
        const std::string c = Channel(theme + 1);
        return *ParseColor("#" + c + "00" + c);
    }
    // Which of the play control and the three monetize controls show, as "play", "buy", ...
    std::string Offer() const {
        std::string shown;
        // Names are joined in this fixed order, so play and buy showing together would read
        // "play+buy" and fail a comparison with either alone. With none showing the result is
        // empty.
        for (const auto& [path, name] :
             {std::pair{kPlay, "play"}, std::pair{kBuy, "buy"}, std::pair{kWatchAds, "watchAds"},
              std::pair{kGetCoins, "getCoins"}}) {
            if (Shown(path)) {
                shown += shown.empty() ? name : std::string("+") + name;
            }
        }
        return shown;
    }

    // Declared first, so it exists before the constructor's body registers the collections and is
    // destroyed after the runner.
    test::ContentScope content;
    LocalAdProvider ads;
    // Declared last and so destroyed first, while the advertising provider still exists.
    HeadlessRunner runner;
};

TEST_F(ThemePanelTest, TilesShowEachThemeWithItsPriceAndTheCheckMarkOnTheCurrentOne) {
    // One of the three videos for "Video" is already counted, so its tile has 3 - 1 = 2 left to
    // show.
    Launch(std::nullopt, 0, 1);
    // Counts two past the six themes, so a surplus tile would be noticed here and again after
    // opening.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(Shown(TilePath(i))) << "made hidden: " << i;
    }
    Open();
    struct Expected {
        const char* price;
        bool ads;
    };
    // Free and owned themes have an empty price, coins show as a bare number, and videos show what
    // is left, together with the icon: 3 - 1 = 2 and 1 - 0 = 1.
    const Expected expected[] = {{"", false}, {"", false}, {"100", false},
                                 {"2", true}, {"", false}, {"1", true}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kShop[i].name);
        // An assertion, because Tile below dereferences what it finds.
        ASSERT_TRUE(Shown(TilePath(i)));
        const ThemePreview& tile = Tile(i);
        const ThemePreset& theme = *tile.Theme();
        EXPECT_EQ(theme.name, kShop[i].name);
        EXPECT_EQ(tile.price->Value(), expected[i].price);
        EXPECT_EQ(tile.price->Color(), theme.text);
        EXPECT_EQ(Shown(TilePath(i) + "/Ads"), expected[i].ads);
        EXPECT_EQ(tile.ads->Color(), theme.text);
        EXPECT_EQ(Shown(TilePath(i) + "/CheckMark"), i == kFree);
        // The tile's background part takes the field colour, not the theme's backgroundColor.
        EXPECT_EQ(tile.background[0]->Color(), theme.fieldColor);
        // Three sample bricks over two colours and two pictures: the last entry repeats.
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(tile.bricks[b]->Color(), theme.buttonColors[std::min(b, 1)]);
            EXPECT_EQ(tile.brick_image[b]->Picture(), theme.diceSprite[std::min(b, 1)]);
        }
    }
    EXPECT_FALSE(Shown(TilePath(6)));
    EXPECT_FALSE(Shown(TilePath(7)));
    EXPECT_EQ(Offer(), "play");

    // There are no coins to pay for Gold, yet the check mark moves to it: the mark follows the
    // theme being shown, whether or not it can be used.
    TapTile(kGold);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Shown(TilePath(i) + "/CheckMark"), i == kGold) << kShop[i].name;
    }
}

TEST_F(ThemePanelTest, FreeAndOwnedThemesAreUsedWithoutAPurchase) {
    Launch();
    Open();
    // Ends on Plain, so the last usable theme differs from Free, the one in use at the start, and
    // closing has a change to store.
    for (const int theme : {kPlain, kOwned, kFree, kPlain}) {
        TapTile(theme);
        EXPECT_EQ(Current(), kShop[theme].name);
        EXPECT_EQ(Offer(), "play") << kShop[theme].name;
    }
    EXPECT_EQ(Stored(), std::nullopt) << "stored only on close";
    runner.Tap(kPlay);
    EXPECT_FALSE(Shown("Canvas/ThemePanel/Content"));
    EXPECT_EQ(Current(), "Plain");
    EXPECT_EQ(Stored(), "Plain");
    // Using a free theme stores it as the choice but enters no purchase.
    EXPECT_FALSE(UserProgress::Current().IsItemPurchased("Plain"));
    EXPECT_FALSE(UserProgress::Current().IsItemPurchased("Free"));
}

TEST_F(ThemePanelTest, ALockedThemeIsShownLiveAndClosingGoesBackToTheLastUsableOne) {
    Launch(std::string("Owned"));
    EXPECT_EQ(Backdrop(), BackgroundOf(kOwned));
    Open();
    // The last usable tap of this visit. Two locked themes follow, so closing has to return here
    // and not to Owned, the theme stored at the start.
    TapTile(kPlain);
    TapTile(kGold);
    EXPECT_EQ(Current(), "Gold");
    EXPECT_EQ(Backdrop(), BackgroundOf(kGold)) << "the screen behind recolours at once";
    // With 0 coins against a price of 100 the offer is to get coins; the next test has 150 and is
    // offered the purchase.
    EXPECT_EQ(Offer(), "getCoins");
    TapTile(kVideo);
    EXPECT_EQ(Backdrop(), BackgroundOf(kVideo));
    EXPECT_EQ(Offer(), "watchAds");

    Close();
    EXPECT_EQ(Current(), "Plain");
    EXPECT_EQ(Stored(), "Plain");
    EXPECT_EQ(Backdrop(), BackgroundOf(kPlain));
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(Shown(TilePath(i)));
    }
    EXPECT_FALSE(UserProgress::Current().IsItemPurchased("Gold"));
}

TEST_F(ThemePanelTest, BuyingWithCoinsRecordsThePurchaseOnceAndStoresTheTheme) {
    Launch(std::nullopt, 150);
    int purchases = 0;
    // The handle is kept to the end of the test so the handler stays subscribed; the handler
    // refers to the local counter.
    const auto counted = ThemeController::Instance().ThemePurchased.Scoped(
        [&purchases](const ThemePreset&) { ++purchases; });
    // Three visits that look at Gold and leave without buying. A handler added anew on each
    // opening and left behind would raise the count above 1 at the single tap on buy.
    for (int visit = 0; visit < 3; ++visit) {
        Open();
        TapTile(kGold);
        Close();
    }
    Open();
    TapTile(kGold);
    ASSERT_EQ(Offer(), "buy");
    runner.Tap(kBuy);
    EXPECT_EQ(purchases, 1);
    // 150 coins less the price of 100.
    EXPECT_EQ(UserProgress::Current().Coins(), 50);
    EXPECT_TRUE(UserProgress::Current().IsItemPurchased("Gold"));
    EXPECT_EQ(Stored(), "Gold") << "stored at the purchase, before any close";
    EXPECT_EQ(Offer(), "play");
    EXPECT_EQ(Tile(kGold).price->Value(), "");
    // The first and the last occurrence coincide only if the quoted name is there at most once, so
    // a doubled record fails. An absent name would pass as well, but the purchase itself is
    // checked above.
    const std::string saved = store.GetString(StoreKeys::UserProgress);
    EXPECT_EQ(saved.find("\"Gold\""), saved.rfind("\"Gold\"")) << saved;

    TapTile(kFree);
    TapTile(kGold);
    EXPECT_EQ(Offer(), "play") << "bought stays bought";
    Close();
    EXPECT_EQ(Current(), "Gold");
    EXPECT_EQ(purchases, 1);
}

TEST_F(ThemePanelTest, AVideoUnlocksAnAdvertisementThemeForThisVisitOnly) {
    Launch();
    Open();
    TapTile(kVideo);
    ASSERT_EQ(Offer(), "watchAds");
    runner.Tap(kWatchAds);
    // One video of three lowers the price from 3 to 2 and buys nothing; the reward alone makes the
    // theme usable during this visit.
    WatchVideo();
    EXPECT_EQ(Offer(), "play");
    EXPECT_FALSE(ThemePanel::watchAds) << "used up by the refresh";
    EXPECT_FALSE(UserProgress::Current().IsItemPurchased("Video"));
    EXPECT_EQ(Tile(kVideo).price->Value(), "2") << "the video counted toward the price";
    Close();
    EXPECT_EQ(Current(), "Video");
    EXPECT_EQ(Stored(), "Video");

    // Next visit: the stored theme is offered again, and leaving without a usable choice
    // (even after trying another locked theme) keeps it.
    Open();
    EXPECT_EQ(Offer(), "watchAds");
    TapTile(kGold);
    Close();
    EXPECT_EQ(Current(), "Video");
    EXPECT_EQ(Backdrop(), BackgroundOf(kVideo));
    EXPECT_EQ(Stored(), "Video");

    // After a restart the same holds.
    runner.GetEngine().ReloadScreen();
    // As in Launch, a frame for the advertising package to answer after the screen was built
    // again.
    runner.Frame();
    Open();
    EXPECT_EQ(Current(), "Video");
    EXPECT_EQ(Offer(), "watchAds");
}

TEST_F(ThemePanelTest, AnyRewardLetsTheNextRefreshPassOnce) {
    Launch();
    Open();
    TapTile(kGold);
    ASSERT_EQ(Offer(), "getCoins");
    // A video for coins (through this panel's button) sets the shared flag too.
    runner.Tap(kGetCoins);
    WatchVideo();
    // 10 coins are still short of Gold's 100, so Gold stays locked after the reward.
    EXPECT_EQ(UserProgress::Current().Coins(), 10);
    EXPECT_TRUE(ThemePanel::watchAds);
    EXPECT_EQ(Offer(), "getCoins") << "a video for coins refreshes only the monetize button";
    // No video has been counted toward this theme's three, so only the shared flag can let it
    // pass, and the refresh at this tap uses the flag up.
    TapTile(kVideo);
    EXPECT_EQ(Offer(), "play");
    EXPECT_FALSE(ThemePanel::watchAds);
    TapTile(kGold);
    EXPECT_EQ(Offer(), "getCoins") << "once only";
    Close();
    EXPECT_EQ(Current(), "Video") << "the theme let through is the visit's last usable one";
    EXPECT_FALSE(UserProgress::Current().IsItemPurchased("Video"));
}

TEST_F(ThemePanelTest, ProgressThatAlreadyCoversThePriceBuysAtTheTapAndShowsOnlyPlay) {
    // Three videos counted earlier (one ended after its control had gone, say).
    Launch(std::nullopt, 0, 3);
    Open();
    // 3 counted of 3 leaves nothing to pay, so the tap itself buys and stores, with no video and
    // no close.
    TapTile(kVideo);
    EXPECT_TRUE(UserProgress::Current().IsItemPurchased("Video"));
    EXPECT_EQ(Offer(), "play");
    // Offer would read "play" even if the holder stayed active with its three buttons hidden, so
    // the holder is checked on its own.
    EXPECT_FALSE(Shown("Canvas/ThemePanel/Content/ThemeMonetize"));
    EXPECT_EQ(Stored(), "Video");
}

TEST_F(ThemePanelTest, AVideoEndingAfterThePanelClosedBuysTheThemeItWasFor) {
    Launch();
    Open();
    // Quick costs a single video, so one reward pays for it in full; "Video" would still have 2 to
    // go.
    TapTile(kQuick);
    runner.Tap(kWatchAds);
    ASSERT_EQ(ads.Current(), LocalAdProvider::Showing::Rewarded);
    // Closes through the toggle while the video is still running, so the reward arrives with the
    // panel gone and Free back in use.
    runner.Find<Toggle>("Canvas/ThemesToggle")->SetIsOn(false);
    ASSERT_EQ(Current(), "Free");
    WatchVideo();
    EXPECT_TRUE(UserProgress::Current().IsItemPurchased("Quick"));
    EXPECT_FALSE(UserProgress::Current().IsItemPurchased("Free"));
    // The late purchase does not switch the theme: the close has already gone back to Free.
    EXPECT_EQ(Current(), "Free");
    EXPECT_EQ(Stored(), "Free");
}

TEST_F(ThemePanelTest, AGameChangedWhileThePanelIsOpenKeepsItsOwnThemeAndStoresNothing) {
    Launch(std::string("Owned"));
    Open();
    TapTile(kPlain);
    UserProgress& progress = UserProgress::Current();
    // The new game gets its state before it becomes the current one.
    progress.SetGameState("Other", std::make_shared<GameState>());
    progress.SetCurrentGameId("Other");
    ASSERT_EQ(Current(), "Other");
    // Plain was a usable choice for "Shop", but the game it was made for is no longer current, so
    // the close drops it.
    Close();
    EXPECT_EQ(Current(), "Other");
    EXPECT_EQ(Backdrop(), *ParseColor("#123456"));
    // Both games are asked directly, because Stored reads only the current one.
    EXPECT_EQ(progress.GetGameState("Other")->ThemeId(), std::nullopt);
    EXPECT_EQ(progress.GetGameState("Shop")->ThemeId(), "Owned");
}

}  // namespace
}  // namespace sevenfold
