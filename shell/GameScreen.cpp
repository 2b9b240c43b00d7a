/*
 * Assembles the game screen in code as a stack of canvases, whose order numbers put the piece
 * above the board and the cover above both. Positions are taken from GameScreenLayout in canvas
 * units and converted to offsets from the centre, which is what the anchored rectangles use. The
 * board itself is not made here: Build ends by handing the presets, the parents and the positions
 * to a GameSelector, which creates the board and the piece of the current game.
 */
#include "shell/GameScreen.hpp"

#include <cassert>
#include <string>

#include "economy/CoinsCounter.hpp"
#include "economy/ScoreCounter.hpp"
#include "economy/TopScoreCounter.hpp"
#include "platform/Camera.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"
#include "shell/GameScreenLayout.hpp"
#include "shell/GameSelector.hpp"
#include "sound/SoundCollectionContent.hpp"

namespace sevenfold {
namespace {

namespace Layout = GameScreenLayout;

constexpr ColorRgba kBackdropColor{0.12f, 0.13f, 0.17f, 1};
constexpr ColorRgba kCaptionColor{0.75f, 0.77f, 0.82f, 1};
constexpr ColorRgba kCoverColor{0, 0, 0, 0.55f};

// A point of the canvas as an anchored position from the centre of a full-screen parent.
Float2 FromCentre(Float2 canvasPoint) {
    // The canvas centre is {540, 960}, so the piece's rest position {540, 250} becomes {0, -710}.
    return canvasPoint - Layout::kCanvasSize * 0.5f;
}

// Fills its parent.
void Stretch(Element& element) {
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // makes the two equal and keeps them so when the parent is resized.
    element.Rect().SetAnchors({0, 0}, {1, 1});
    element.Rect().SetSizeDelta({0, 0});
}

Text& AddText(Element& parent, std::string name, Float2 canvasPoint, Float2 size, float fontSize,
              std::string text = {}) {
    Element& element = parent.CreateChild(std::move(name));
    element.Rect().SetAnchoredPosition(FromCentre(canvasPoint));
    element.Rect().SetSizeDelta(size);
    Text& label = element.AddComponent<Text>();
    label.SetFontSize(fontSize);
    label.SetText(std::move(text));
    // Labels must not catch the pointer, or they would take input meant for what lies beneath
    // them.
    label.SetRaycastTarget(false);
    return label;
}

// The top bar: score in the middle, best score on the left, coins on the right, each under a
// caption.
void BuildTopBar(Element& background) {
    // Captions sit at 1850 and values at 1750, both inside the top bar, which spans 1620 to 1920.
    const float captionY = Layout::kCanvasSize.y - 70;
    const float valueY = Layout::kCanvasSize.y - 170;
    const Float2 captionSize{300, 60};
    const Float2 valueSize{340, 120};

    AddText(background, "ScoreCaption", {540, captionY}, captionSize, 40, "SCORE")
        .SetColor(kCaptionColor);
    Text& score = AddText(background, "Score", {540, valueY}, valueSize, 96, "0");
    score.SetBold(true);
    score.GetElement().AddComponent<ScoreCounter>();

    AddText(background, "BestScoreCaption", {180, captionY}, captionSize, 36, "BEST")
        .SetColor(kCaptionColor);
    AddText(background, "BestScore", {180, valueY}, valueSize, 64, "0")
        .GetElement()
        .AddComponent<TopScoreCounter>();

    AddText(background, "CoinsCaption", {900, captionY}, captionSize, 36, "COINS")
        .SetColor(kCaptionColor);
    Element& coinIcon = background.CreateChild("CoinIcon");
    coinIcon.Rect().SetAnchoredPosition(FromCentre({784, valueY}));  // clear of the number
    // With rectangles placed by their centres, the icon spans 752 to 816 and the coin label starts
    // at 830, which leaves 14 units between them.
    coinIcon.Rect().SetSizeDelta({64, 64});
    Image& coin = coinIcon.AddComponent<Image>();
    coin.SetPicture("Coin");
    coin.SetRaycastTarget(false);
    Text& coins = AddText(background, "Coins", {930, valueY}, {200, 120}, 64, "0");
    // Left aligned so that the number starts beside the icon whatever its length, and grows away
    // from it.
    coins.SetAlign(TextAlign::Left);
    coins.GetElement().AddComponent<CoinsCounter>();
}

}  // namespace

void GameScreen::Build(Screen& screen, const std::vector<GamePreset>& presets) {
    // The selector opens the first preset when no stored id matches, so at least one is needed.
    assert(!presets.empty());

    Element& background = screen.CreateCanvas("Background", kBackgroundOrder);
    background.AddComponent<Camera>().SetClearColor(kBackdropColor);
    Element& backdrop = background.CreateChild("Backdrop");
    Stretch(backdrop);
    Image& backdropImage = backdrop.AddComponent<Image>();
    backdropImage.SetColor(kBackdropColor);
    backdropImage.SetRaycastTarget(false);
    BuildTopBar(background);

    Element& canvas = screen.CreateCanvas("Canvas", kPieceOrder);
    Element& pieceArea = canvas.CreateChild("PieceArea");
    Stretch(pieceArea);
    Element& indicator = canvas.CreateChild("PairIndicator");
    // Half the piece's width plus 70 puts the indicator at 540 + 210 + 70 = 820, at the height of
    // the piece. At 72 wide it begins at 784, 34 units to the right of the piece's rectangle.
    indicator.Rect().SetAnchoredPosition(
        FromCentre(Layout::kPieceRestPosition + Float2{Layout::kPieceSize.x * 0.5f + 70, 0}));
    indicator.Rect().SetSizeDelta({72, 72});
    Image& rotateHint = indicator.AddComponent<Image>();
    rotateHint.SetPicture("Rotate");
    rotateHint.SetColor(kCaptionColor);
    rotateHint.SetRaycastTarget(false);
    indicator.SetActive(false);

    // Covers everything below the top bar: the board and the piece.
    Element& cover = screen.CreateCanvas("Cover", kCoverOrder);
    Element& blocker = cover.CreateChild("FieldBlocker");
    // 1920 - 300 = 1620, so the blocker is centred at {540, 810} and covers heights 0 to 1620,
    // leaving the counters uncovered.
    const float playHeight = Layout::kCanvasSize.y - Layout::kTopBarHeight;
    blocker.Rect().SetAnchoredPosition(
        FromCentre({Layout::kCanvasSize.x * 0.5f, playHeight * 0.5f}));
    blocker.Rect().SetSizeDelta({Layout::kCanvasSize.x, playHeight});
    // Unlike the other pictures of this screen, this one does not switch its raycast target off,
    // since it has to keep input from the board and the piece.
    blocker.AddComponent<Image>().SetColor(kCoverColor);
    blocker.SetActive(false);

    Element& sounds = screen.CreateRoot("Sounds");
    SoundCollection& soundCollection = SoundCollectionContent::BuildFromContent(sounds);

    Element& selectorElement = screen.CreateRoot("GameSelector");
    // The fields below must be filled in before the selector's Start runs, because Start asserts
    // the presets and the piece parent and builds the first game from these values.
    GameSelector& selector = selectorElement.AddComponent<GameSelector>();
    selector.gamePresets = presets;
    selector.fieldBlocker = &blocker;
    selector.highlightSortingOrder = kHighlightOrder;
    selector.pieceParent = &pieceArea;
    selector.pieceRestPosition = FromCentre(Layout::kPieceRestPosition);
    // The board area's centre is {540, 1050}, so the board is placed at {0, 90}, a little above
    // the middle of the canvas.
    selector.fieldPosition = FromCentre(Layout::BoardAreaCenter());
    selector.boardSortOrder = kBoardOrder;
    selector.nextBrickIndicator = &indicator;
    selector.soundCollection = &soundCollection;
}

}  // namespace sevenfold
