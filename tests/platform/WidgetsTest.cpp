/*
 * Tests the button, the toggle and the input field as a user meets them, through presses, taps and
 * keys sent by the headless runner. A control sits in the middle of the canvas, so one shared
 * point reaches whichever widget a test builds. Subscribers record the clicks, changes and ended
 * edits, and the tests compare these records with the widget's state and with what it shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/Button.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"

namespace sevenfold {
namespace {

class Widgets : public ::testing::Test {
protected:
    HeadlessRunner runner;
    Element& canvas = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
    const Float2 centre{540, 960};

    // Without further placement the element sits at the canvas centre and covers x 390 to 690 and
    // y 910 to 1010, so centre hits it and {100, 100} does not. The button's tints are read from
    // the image added here.
    Element& Control(const std::string& name) {
        Element& e = canvas.CreateChild(name);
        e.Rect().SetSizeDelta({300, 100});
        e.AddComponent<Image>();
        return e;
    }
};

TEST_F(Widgets, ButtonClicksOnlyWhileInteractableAndTintsItsStates) {
    Element& e = Control("Button");
    Element& caption = e.CreateChild("Caption");
    caption.AddComponent<Text>().SetText("BUY");
    Button& button = e.AddComponent<Button>();
    int clicks = 0;
    button.OnClick().Subscribe([&] { ++clicks; });

    // The button finds its label in the text of a child element; nothing sets it explicitly.
    EXPECT_EQ(button.Label()->Value(), "BUY");
    runner.Press(centre);
    EXPECT_EQ(e.GetComponent<Image>()->Tint(), Button::kPressedTint);
    runner.Release();
    // The click counts once the release follows a press on the button. The press alone only
    // changes the tint.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(e.GetComponent<Image>()->Tint(), ColorRgba::White());

    button.SetInteractable(false);
    runner.Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(e.GetComponent<Image>()->Tint(), Button::kDisabledTint);
    // The draw list shows the tint.
    EXPECT_FLOAT_EQ(runner.GetEngine().BuildDrawList().Items()[0].color.a, Button::kDisabledTint.a);
}

TEST_F(Widgets, ToggleReportsOnlyRealChangesAndShowsItsMark) {
    Element& e = Control("Toggle");
    Element& mark = e.CreateChild("Mark");
    Toggle& toggle = e.AddComponent<Toggle>();
    toggle.SetMark(&mark);
    std::vector<bool> changes;
    toggle.OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });

    // The toggle starts off, and attaching the mark is enough to hide it.
    EXPECT_FALSE(mark.ActiveSelf());
    runner.Tap(centre);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    // Repeats the state the tap has set, so no change is reported. Of the two calls with false,
    // only the first is a change.
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Widgets, InputFieldEditsWhileFocusedAndEndsTheEditOnReturnOrAPressElsewhere) {
    Element& e = Control("Input");
    Text& label = e.CreateChild("Text").AddComponent<Text>();
    Element& placeholder = e.CreateChild("Placeholder");
    InputField& input = e.AddComponent<InputField>();
    input.SetTextLabel(&label);
    input.SetPlaceholder(&placeholder);
    // The limit counts characters: "Çağrı" has five but takes eight bytes.
    input.SetCharacterLimit(5);
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    input.OnValueChanged().Subscribe([&](const std::string& t) { changes.push_back(t); });
    input.OnEndEdit().Subscribe([&](const std::string& t) { ends.push_back(t); });

    runner.Type("ignored");  // not focused yet
    runner.Tap(centre);
    ASSERT_TRUE(input.IsFocused());
    runner.Type("Çağ");
    runner.Type("rıxyz");  // two letters still fit, the rest is over the limit
    EXPECT_EQ(input.Value(), "Çağrı");
    EXPECT_EQ(label.Value(), "Çağrı");
    EXPECT_FALSE(placeholder.ActiveSelf());
    runner.KeyDown(Key::Backspace);
    EXPECT_EQ(input.Value(), "Çağr");
    runner.KeyDown(Key::Return);
    EXPECT_FALSE(input.IsFocused());

    runner.Tap(centre);
    runner.Tap({100, 100});  // a press outside ends the edit
    EXPECT_FALSE(input.IsFocused());
    // One entry per change of the value, not per letter: a whole Type call reports once. Text
    // typed without focus and the second, unchanged edit leave no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"Çağ", "Çağrı", "Çağr"}));
    // The second edit changed nothing and still reports its end, with the value as it stands.
    EXPECT_EQ(ends, (std::vector<std::string>{"Çağr", "Çağr"}));
}

}  // namespace
}  // namespace sevenfold
