/*
 * Assembles a fixed scene: a background canvas with a camera, backdrop and score title, then the
 * piece, the sounds and the board. The board comes last because its links carry the piece and the
 * sounds, which must exist by then.
 */
#include "app/window/DemoScreen.hpp"

#include "board/BoardTemplate.hpp"
#include "board/NextBrickTemplate.hpp"
#include "platform/Camera.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"
#include "sound/SoundCollectionContent.hpp"

namespace sevenfold {

void BuildDemoScreen(Screen& screen) {
    Element& background = screen.CreateCanvas("Background", 0);
    background.AddComponent<Camera>().SetClearColor({0.97f, 0.95f, 0.92f, 1});
    Image& backdrop = background.AddComponent<Image>();
    backdrop.SetPicture("Backgrounds/Daylight");
    backdrop.SetColor({0.97f, 0.95f, 0.92f, 1});
    Element& title = background.CreateChild("Score");
    title.Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    title.Rect().SetSizeDelta({800, 160});
    title.Rect().SetAnchoredPosition({0, -160});
    Text& text = title.AddComponent<Text>();
    // A fixed text: nothing in this function ties it to the board's score.
    text.SetText("0");
    text.SetFontSize(110);
    text.SetBold(true);
    text.SetColor({0.2f, 0.19f, 0.17f, 1});

    BoardConfig config;
    Element& canvas = screen.CreateCanvas("Canvas", 2);
    // The piece and the board are made from the same config, so a change to it reaches both.
    auto piece = NextBrickTemplate::Make(config, {0, -700}).Instantiate(canvas);
    SoundCollection& sounds = SoundCollectionContent::BuildFromContent(background);
    BoardSceneLinks links;
    links.piece = piece;
    links.sounds = WeakRef<SoundCollection>(sounds);
    links.fieldPosition = {0, 100};
    // Lies between the 0 and 2 given to the two canvases above.
    links.sortOrder = 1;
    BoardTemplate::Make("Classic", config, links).InstantiateAtRoot();
}

}  // namespace sevenfold
