/*
 * Drives open and hidden panels through simulated taps and keys, checking who receives input while
 * a panel is open. The fixture builds a full-screen game button with a key watcher, and each test
 * adds panels on canvases of their own sort order. Opening a panel is just activating its element,
 * after which the engine ranks the open panels and sends pointer, Space and Escape accordingly.
 * Input is simulated through the runner, and the counters are read afterwards.
 */
#include "platform/ModalPanel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/Button.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/InputField.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Layer.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// Counts the Space presses its component sees in Update.
class SpaceWatcher : public Component {
public:
    int seen = 0;
    // Counts presses asked for without naming a reader. It can differ from the count above: a
    // panel's own watcher sees Space as a reader while this form reports nothing.
    int seenAsScreen = 0;

protected:
    void Update() override {
        seen += Keyboard::GetKeyDown(Key::Space, *this) ? 1 : 0;
        seenAsScreen += Keyboard::GetKeyDown(Key::Space) ? 1 : 0;
    }
};

// The game below: a full-screen button. Panels: each its own canvas (sort order given) with a
// small button at the centre, hidden until opened.
class ModalPanels : public ::testing::Test {
protected:
    HeadlessRunner runner;
    Screen& screen = runner.GetEngine().ActiveScreen();
    Element& game = screen.CreateCanvas("Game");
    Element& board = Box(game, "Board", {0, 0}, {1080, 1920});
    SpaceWatcher& gameKeys = board.AddComponent<SpaceWatcher>();
    int boardClicks = 0;

    ModalPanels() {
        board.AddComponent<Button>().OnClick().Subscribe([this] { ++boardClicks; });
    }

    // Builds the panel fully and hides it last, so it takes part in input only after Open
    // activates its canvas. The centre button covers x 440 to 640 and y 860 to 1060, which leaves
    // a tap at (100, 100) outside it.
    ModalPanel& Panel(const std::string& name, int sortOrder, bool closable = true) {
        Element& canvas = screen.CreateCanvas(name, sortOrder);
        Box(canvas, "Ok", {0, 0}, {200, 200}).AddComponent<Button>();
        ModalPanel& panel = canvas.AddComponent<ModalPanel>();
        panel.closable = closable;
        canvas.SetActive(false);
        return panel;
    }
    static void Open(ModalPanel& panel) { panel.GetElement().SetActive(true); }
};

TEST_F(ModalPanels, AnOpenPanelTakesThePointerAndTheKeysFromWhatLiesBelow) {
    ModalPanel& pause = Panel("Pause", 10);
    SpaceWatcher& panelKeys = pause.GetElement().AddComponent<SpaceWatcher>();
    runner.Frame();
    runner.KeyDown(Key::Space);
    runner.Tap({100, 100});
    EXPECT_EQ(gameKeys.seen, 1);
    EXPECT_EQ(boardClicks, 1);

    Open(pause);
    runner.Frame();
    runner.KeyDown(Key::Space);
    // Outside the panel's own button: nothing below takes it, though nothing covers it.
    runner.Tap({100, 100});
    EXPECT_EQ(boardClicks, 1);
    EXPECT_EQ(gameKeys.seen, 1);
    // Still the one press from before the panel opened: the form without a reader also goes quiet
    // for the game below.
    EXPECT_EQ(gameKeys.seenAsScreen, 1);
    EXPECT_EQ(panelKeys.seen, 1);
    EXPECT_EQ(panelKeys.seenAsScreen, 0) << "the reader-less form is the screen's view";
    EXPECT_EQ(runner.GetEngine().HitTestForInput({540, 960})->Name(), "Ok");

    pause.Close();
    runner.Tap({100, 100});
    EXPECT_EQ(boardClicks, 2);
}

// Escape works down the stack one press at a time: Pause at order 30 closes first, Purchase at 20
// next, and the press that finds no open panel raises the pause request.
TEST_F(ModalPanels, EscapeClosesTheTopmostClosablePanelElseAsksForThePause) {
    ModalPanel& low = Panel("Purchase", 20);
    ModalPanel& high = Panel("Pause", 30);
    ModalPanel& prompt = Panel("Prompt", 30, false);
    int pauses = 0;
    runner.GetEngine().PauseRequested().Subscribe([&] { ++pauses; });
    std::vector<std::string> closed;
    for (ModalPanel* p : {&low, &high, &prompt}) {
        // The panel pointer is captured by value because the loop variable changes on each pass;
        // the list is captured by reference so that all three panels write to it.
        p->OnClose().Subscribe([&closed, p] { closed.push_back(p->GetElement().Name()); });
    }
    SpaceWatcher& lowKeys = low.GetElement().AddComponent<SpaceWatcher>();

    // Opened high first, then low: the higher layer is still on top.
    Open(high);
    Open(low);
    runner.Frame();
    EXPECT_EQ(runner.GetEngine().TopModal(), &high);
    runner.KeyDown(Key::Space);
    EXPECT_EQ(lowKeys.seen, 0);
    runner.KeyDown(Key::Escape);
    EXPECT_FALSE(high.GetElement().ActiveSelf());
    EXPECT_TRUE(low.GetElement().ActiveSelf());
    runner.KeyDown(Key::Space);
    EXPECT_EQ(lowKeys.seen, 1);

    // A prompt that must be answered keeps Escape: nothing closes, no pause.
    Open(prompt);
    runner.KeyDown(Key::Escape);
    EXPECT_TRUE(prompt.GetElement().ActiveSelf());
    EXPECT_TRUE(low.GetElement().ActiveSelf());
    // Hiding the element directly does not count as a close, so Prompt is missing from the names
    // checked at the end.
    prompt.GetElement().SetActive(false);  // answered

    runner.KeyDown(Key::Escape);
    EXPECT_FALSE(low.GetElement().ActiveSelf());
    EXPECT_EQ(pauses, 0);
    runner.KeyDown(Key::Escape);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(closed, (std::vector<std::string>{"Pause", "Purchase"}));
}

TEST_F(ModalPanels, APanelOpeningOverAFocusedInputEndsItsEdit) {
    Element& field = Box(game, "Name", {0, -500}, {400, 100});
    field.SetAsLastSibling();
    InputField& input = field.AddComponent<InputField>();
    input.SetTextLabel(&field.CreateChild("Text").AddComponent<Text>());
    ModalPanel& panel = Panel("Prompt", 10);
    // The field's centre lies 500 below the screen centre: 960 - 500 = 460.
    runner.Tap({540, 460});
    ASSERT_TRUE(input.IsFocused());
    Open(panel);
    EXPECT_FALSE(input.IsFocused());
    runner.Type("x");
    EXPECT_EQ(input.Value(), "");
    // Opening the panel ended the edit once; asking for focus again while the panel is up must be
    // refused too.
    input.Focus();
    EXPECT_FALSE(input.IsFocused()) << "covered inputs take no focus";
}

}  // namespace
}  // namespace sevenfold
