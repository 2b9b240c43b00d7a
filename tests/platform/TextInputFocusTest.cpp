/*
 * Checks how input fields share the engine's single text focus and how the on-screen text entry
 * follows it. Taps, keys and typed text enter through the headless runner; the tests read the
 * result from the field's value, its label's caret and the recording keyboard. Time is advanced in
 * exact binary fractions, because caret blinking and key repeat are checked at precise moments.
 * The parameterised part feeds raw bytes through the same typing path and compares the cleaned and
 * shortened text.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ScreenKit.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/InputField.hpp"
#include "platform/Services.hpp"
#include "platform/Text.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// Two inputs, "First" above the centre and "Second" below it, with the headless text entry
// installed; frames of 1/64 s, so that half seconds add up exactly.
class TextInputFocus : public ::testing::Test {
protected:
    // This body runs after the members are built, and the destructor's body before they are
    // destroyed, so Services refers to the keyboard only while it exists.
    TextInputFocus() { Services::SetKeyboard(&keyboard); }
    ~TextInputFocus() override { Services::SetKeyboard(nullptr); }

    // Called from the initialisers of first and second, so canvas has to be declared before them.
    InputField& Input(const std::string& name, float y) {
        Element& e = Box(canvas, name, {0, y}, {600, 100});
        InputField& input = e.AddComponent<InputField>();
        input.SetTextLabel(&e.CreateChild("Text").AddComponent<Text>());
        return input;
    }

    HeadlessScreenKeyboard keyboard;
    HeadlessRunner runner{1.0f / 64};
    Element& canvas = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
    InputField& first = Input("First", 200);
    InputField& second = Input("Second", -200);
    // The canvas centre is at {540, 960} with y pointing up, so the offsets +200 and -200 put the
    // fields at 1160 and 760.
    const Float2 firstAt{540, 1160};
    const Float2 secondAt{540, 760};
};

TEST_F(TextInputFocus, OneInputIsFocusedAtATimeAndTheTextEntryFollows) {
    runner.Frame();
    EXPECT_FALSE(keyboard.IsShown());
    runner.Tap(firstAt);
    EXPECT_TRUE(first.IsFocused());
    EXPECT_TRUE(keyboard.IsShown());
    EXPECT_EQ(runner.GetEngine().TextFocus(), &first);
    runner.Type("ab");

    int firstEnds = 0;
    first.OnEndEdit().Subscribe([&](const std::string&) { ++firstEnds; });
    runner.Tap(secondAt);
    EXPECT_FALSE(first.IsFocused());
    EXPECT_TRUE(second.IsFocused());
    EXPECT_EQ(firstEnds, 1);
    EXPECT_TRUE(keyboard.IsShown());
    // A count of 1 after two fields had the focus rules out hiding the entry and showing it again
    // in between.
    EXPECT_EQ(keyboard.ShowCount(), 1) << "moving the focus keeps the text entry up";
    runner.Type("cd");
    EXPECT_EQ(first.Value(), "ab");
    EXPECT_EQ(second.Value(), "cd");

    runner.Press({540, 100});  // on nothing: the edit ends, the entry goes at the release
    EXPECT_FALSE(second.IsFocused());
    runner.Release();
    EXPECT_FALSE(keyboard.IsShown());
    runner.Tap(secondAt);
    // Deactivating the focused field drops the focus and hides the entry within the call; no frame
    // or release is needed.
    second.GetElement().SetActive(false);
    EXPECT_EQ(runner.GetEngine().TextFocus(), nullptr);
    EXPECT_FALSE(keyboard.IsShown());
}

TEST_F(TextInputFocus, TheCaretBlinksOnRealTimeAndShowsAgainAtEveryChange) {
    Text& label = *first.TextLabel();
    // With game time stopped, a blink that ran on scaled time would never switch.
    Time::SetTimeScale(0);
    runner.Tap(firstAt);
    EXPECT_TRUE(label.CaretVisible());
    runner.Advance(0.5f);
    EXPECT_FALSE(label.CaretVisible());
    runner.Advance(0.5f);
    EXPECT_TRUE(label.CaretVisible());
    runner.Advance(0.5f);
    ASSERT_FALSE(label.CaretVisible());
    // The caret is in its hidden half here, 1.5 s after the tap. Typing shows it and starts a new
    // half second, hence the 0.5 expected below.
    runner.Type("x");
    EXPECT_TRUE(label.CaretVisible());
    // An idle window wakes for the next blink.
    EXPECT_FLOAT_EQ(runner.GetEngine().SecondsUntilWork(), 0.5f);
    runner.KeyDown(Key::Return);
    EXPECT_FALSE(label.CaretVisible());
    // With the edit over there is no blink left to wake for, so the engine has no next moment of
    // work.
    EXPECT_TRUE(std::isinf(runner.GetEngine().SecondsUntilWork()));
}

TEST_F(TextInputFocus, HeldBackspaceDeletesOneCharacterAtATimeAndRepeats) {
    runner.Tap(firstAt);
    runner.Type("a😀é名bc");
    // The press itself deletes the c, before any repeat.
    runner.HoldKey(Key::Backspace);
    EXPECT_EQ(first.Value(), "a😀é名b");
    runner.Advance(0.5f);  // the first repeat
    EXPECT_EQ(first.Value(), "a😀é名");
    runner.Advance(0.15f);  // three more
    // The three repeats take 名, é and 😀, which are three, two and four bytes long, so deleting
    // goes by whole characters and never leaves part of one.
    EXPECT_EQ(first.Value(), "a");
    runner.ReleaseKey(Key::Backspace);
}

struct TypingCase {
    const char* name;
    // Counted in characters, not bytes; 0 means no limit.
    int limit;
    std::string typed;
    std::string expected;
};

// TextInputFocus already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Typing : public TextInputFocus, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, TypedTextStaysValidUtf8WithinTheLimitInCharacters) {
    const TypingCase& c = GetParam();
    first.SetCharacterLimit(c.limit);
    runner.Tap(firstAt);
    runner.Type(c.typed);
    EXPECT_EQ(first.Value(), c.expected);
    EXPECT_EQ(first.TextLabel()->Value(), c.expected);
}

// Bad input yields one U+FFFD per rejected byte: in C3 28 FF the 28 is a valid "(" and stays,
// while C3 and FF are replaced. A combining mark uses up one place, so with a limit of 2 the x no
// longer fits. The malformed literal is split before b because b would otherwise be read as a
// further hex digit of \xFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypingCase{"four_byte_characters_count_one_each", 3, "😀😀😀😀", "😀😀😀"},
                      TypingCase{"cjk_name_at_its_limit", 4, "山田太郎です", "山田太郎"},
                      TypingCase{"combining_mark_is_a_character", 2, "e\u0301x", "e\u0301"},
                      TypingCase{"malformed_bytes_become_replacements", 0,
                                 "a\xC3\x28\xFF"
                                 "b",
                                 "a\uFFFD(\uFFFDb"},
                      TypingCase{"cut_sequence_at_the_end", 0, "ok\xE5\xB1", "ok\uFFFD\uFFFD"},
                      TypingCase{"overlong_and_surrogate_forms", 0, "\xC0\xAF\xED\xA0\x80",
                                 "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
                      TypingCase{"control_characters_are_dropped", 0, "a\tb\nc\x7F", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sevenfold
