/*
 * Checks that starting the game installs its services and templates, reads the screen descriptions
 * and takes everything back when the boot object goes. Tests build a GameBoot on the shipped
 * content or on a damaged temporary copy, then read its problems, the log and the global Services
 * and Resources. Screens are loaded through a HeadlessRunner, either registered by the boot or
 * built from a description given as text. The last test loads the shipped game screen and compares
 * its positions, references and layer orders with the constants in GameScreenLayout and
 * GameScreen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/GameScreenFixture.hpp"
#include "common/TempDir.hpp"
#include "platform/Camera.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/Image.hpp"
#include "platform/Layer.hpp"
#include "platform/Resources.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/Services.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreenLayout.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold::testing {
namespace {

namespace fs = std::filesystem;

// The shipped folder is only read here; a test that needs broken screens writes to a ContentCopy
// instead.
const fs::path kShipped = fs::path(SEVENFOLD_SOURCE_DIR) / "content";

// A copy of the shipped content with some screen files written over.
class ContentCopy {
public:
    // The copy is recursive, so a boot on it finds everything the shipped content has, and only
    // the files written over can cause a problem.
    ContentCopy() { fs::copy(kShipped, dir_.Path(), fs::copy_options::recursive); }
    void Write(const std::string& screen, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a boot reads it. A name that has no file yet adds a new screen.
        std::ofstream(dir_ / "Screens" / (screen + ".json")) << text;
    }
    const fs::path& Root() const { return dir_.Path(); }

private:
    test::TempDir dir_;
};

class GameBootTest : public ProgressFixture {};

TEST_F(GameBootTest, InstallsWhatItIsGivenAndStandInsForTheRest_AndTakesThemBack) {
    HeadlessAudio audio;
    {
        GameBoot boot({.devices = {.store = &store, .audio = &audio}, .contentRoot = kShipped});
        EXPECT_TRUE(boot.IsClean()) << ::testing::PrintToString(boot.Problems());
        EXPECT_TRUE(boot.HasGameScreen());
        EXPECT_EQ(&Services::Store(), &store);
        EXPECT_EQ(&Services::Audio(), &audio);
        EXPECT_EQ(Services::Network().Current(), Reachability::NotReachable);
        EXPECT_TRUE(Resources::LoadTemplate<Component>("CoinVFX")) << "templates registered";
        EXPECT_EQ(boot.Content().presets.front().name, "Classic");
    }
    // The boot was destroyed at the end of the block, while the store and the audio still exist.
    // Services must no longer point at them, and the template that loaded inside the block must be
    // gone.
    EXPECT_NE(&Services::Store(), &store);
    EXPECT_NE(&Services::Audio(), &audio);
    EXPECT_FALSE(Resources::LoadTemplate<Component>("CoinVFX"));
}

TEST_F(GameBootTest, ABrokenScreenIsReportedAtStartNamingItsFileAndElement) {
    ContentCopy content;
    // The selector refers to an element that the screen does not have and leaves out a required
    // reference, so this one screen has two separate faults to report.
    content.Write("Game", R"({"screen":"Game","roots":[{"name":"GameSelector","components":[
        {"type":"GameSelector","fieldBlocker":"Cover/FieldBlocker"}]}]})");
    // A second screen without faults, to show that a broken neighbour does not keep it from being
    // registered.
    content.Write("Extra", R"({"screen":"Extra","roots":[{"name":"Panel","layer":{},
        "children":[{"name":"Tile","drawing":{"type":"Image","color":"#FF000080"}}]}]})");
    GameBoot boot({.devices = {.store = &store}, .contentRoot = content.Root()});

    EXPECT_FALSE(boot.IsClean());
    EXPECT_FALSE(boot.HasGameScreen());
    // Built like the path in the log lines, so the checks need the full path of the broken file
    // and not just its name.
    const std::string file = (content.Root() / "Screens" / "Game.json").string();
    EXPECT_EQ(log.Count(LogLevel::Error,
                        {file, "element \"GameSelector\"", "no element at \"Cover/FieldBlocker\""}),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, {file, "misses its field \"pieceParent\""}), 1);
    // A third line sums up the outcome: with the faults above there is no game screen to use,
    // which is also what HasGameScreen says.
    EXPECT_EQ(log.Count(LogLevel::Error, {file, "no usable description of the screen \"Game\""}),
              1);

    // The screens that read cleanly are still there.
    HeadlessRunner runner;
    // Must come before Load, which finds a screen by its registered name.
    boot.RegisterScreens(runner.GetEngine());
    runner.Load("Extra");
    ASSERT_NE(runner.Find<Image>("Panel/Tile"), nullptr);
    // The last two hex digits of #FF000080 are the alpha: 80 is 128, so 128 / 255, about 0.5.
    EXPECT_FLOAT_EQ(runner.Find<Image>("Panel/Tile")->Color().a, 128 / 255.0f);
}

TEST_F(GameBootTest, ThemeColoursAreTakenFromTheCurrentTheme) {
    GameBoot boot({.devices = {.store = &store}, .contentRoot = kShipped});
    std::vector<std::string> problems;
    // The description is read from text, and "T.json" only names the source for problem messages.
    // The indexes 7 and -2 lie outside the theme's list of button colours on purpose, one on each
    // side.
    const auto description = ScreenDescription::Read(json::Json::parse(R"({"screen":"T","roots":[
        {"name":"Root","layer":{},"children":[
          {"name":"Last","drawing":{"type":"Image","color":{"colorType":"Button","index":7}}},
          {"name":"First","drawing":{"type":"Image","color":{"colorType":"Button","index":-2}}},
          {"name":"Half","drawing":{"type":"Text",
                                    "color":{"colorType":"Text","setAlpha":false,"alpha":0.5}}},
          {"name":"Sky","components":[{"type":"Camera","clearColor":{"colorType":"Background"}}]}
        ]}]})"),
                                                     "T.json", boot.Registry(), problems);
    ASSERT_TRUE(description) << ::testing::PrintToString(problems);
    HeadlessRunner runner;
    // The lambda holds references to the description and the boot; both are declared before the
    // runner and so outlive it.
    runner.Register(
        "T", [&](Screen& screen) { ScreenBuilder::Build(*description, boot.Registry(), screen); });
    runner.Load("T");

    const ThemePreset& theme = ThemeController::Instance().CurrentTheme();
    // Stops the test on an empty list, since front() and back() need at least one colour.
    ASSERT_GE(theme.buttonColors.size(), 1u);
    // An index outside the list is brought to the nearest end: 7 gives the last colour and -2 the
    // first.
    EXPECT_EQ(runner.Find<Image>("Root/Last")->Color(), theme.buttonColors.back());
    EXPECT_EQ(runner.Find<Image>("Root/First")->Color(), theme.buttonColors.front());
    const ColorRgba half = runner.Find<Text>("Root/Half")->Color();
    // Red, green and blue come from the theme while the alpha is the written 0.5, even though
    // setAlpha is false.
    EXPECT_EQ(half, (ColorRgba{theme.text.r, theme.text.g, theme.text.b, 0.5f}));
    EXPECT_EQ(runner.Find<Camera>("Root/Sky")->ClearColor(), theme.backgroundColor);
}

class GameScreenDescriptionTest : public GameScreenFixture {};

// The window test drags along GameScreenLayout, and the content check measures boards against
// it: the described screen must put things where the layout says.
TEST_F(GameScreenDescriptionTest, AgreesWithTheLayoutAndTheLayerOrders) {
    LoadShipped();
    // The layout measures from a corner of the canvas and the selector from its centre, so half
    // the canvas size is taken off: a point in the middle becomes {0, 0}.
    const Float2 centre = GameScreenLayout::kCanvasSize * 0.5f;
    EXPECT_EQ(Selector().fieldPosition, GameScreenLayout::BoardAreaCenter() - centre);
    EXPECT_EQ(Selector().pieceRestPosition, GameScreenLayout::kPieceRestPosition - centre);
    EXPECT_EQ(Selector().boardSortOrder, GameScreen::kBoardOrder);
    EXPECT_EQ(Selector().highlightSortingOrder, GameScreen::kHighlightOrder);
    // Compares the elements themselves, so a reference to another element that merely looks the
    // same would fail.
    EXPECT_EQ(Selector().pieceParent.Get(), runner.Find("Canvas/PieceArea"));
    EXPECT_EQ(Selector().fieldBlocker.Get(), runner.Find("Cover/FieldBlocker"));
    EXPECT_EQ(Selector().nextBrickIndicator.Get(), runner.Find("Canvas/PairIndicator"));
    EXPECT_NE(Selector().soundCollection.Get(), nullptr);
    // Pairs each root canvas with the order the code expects; the name is printed on failure, as
    // the loop checks them all on one line.
    const std::pair<const char*, int> layers[] = {{"Background", GameScreen::kBackgroundOrder},
                                                  {"Canvas", GameScreen::kPieceOrder},
                                                  {"Cover", GameScreen::kCoverOrder}};
    for (const auto& [root, order] : layers) {
        EXPECT_EQ(runner.Find<Layer>(root)->SortOrder(), order) << root;
    }
    // The blocker's upper edge must end where the top bar begins, so the bar's controls stay free
    // while the board is covered.
    const Float2 blockerTop = {0, runner.Find("Cover/FieldBlocker")->Rect().WorldCorners()[1].y};
    EXPECT_FLOAT_EQ(blockerTop.y,
                    GameScreenLayout::kCanvasSize.y - GameScreenLayout::kTopBarHeight);
}

}  // namespace
}  // namespace sevenfold::testing
