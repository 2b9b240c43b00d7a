/*
 * Edits one line of text while it holds the focus. Each Update appends the frame's typed text,
 * applies Backspace and hands the result to SetText, which stores it, refreshes label and
 * placeholder and raises the change event. Return, a press outside, disabling and another input
 * taking the focus all lead to EndEdit, which stops the caret and raises the end event.
 */
#include "platform/InputField.hpp"

#include "platform/Engine.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Services.hpp"
#include "platform/Text.hpp"
#include "platform/Utf8.hpp"

namespace sevenfold {
namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

void InputField::Awake() {
    Listen(Engine::Current().PointerPressed(), [this](Element* hit) {
        if (!focused_) {
            return;
        }
        // Climbs from the hit element, so a press on a child of the input keeps the edit; a press
        // that hit nothing ends it.
        for (Element* e = hit; e; e = e->Parent()) {
            if (e == &GetElement()) {
                return;
            }
        }
        EndEdit();
    });
    Show();
}

void InputField::SetText(std::string text) {
    text = Utf8::Sanitize(text);
    // Update comes here every focused frame; without this exit the blink would restart each time
    // and the caret would never hide.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Show();
    if (focused_) {
        RestartBlink();
    }
    onValueChanged_.Raise(text_);
}

void InputField::ReplaceTyped(std::string_view typed) {
    SetText(WithTyped({}, typed));
}

std::string InputField::WithTyped(std::string text, std::string_view typed) const {
    const std::string valid = Utf8::Sanitize(typed);
    std::size_t count = Utf8::Count(text);
    const bool limited = characterLimit_ > 0;
    for (std::size_t i = 0; i < valid.size();) {
        const char32_t c = Utf8::Decode(valid, i);
        // Decode has already moved i, so skipping cannot stall the loop. With limit 5, "abc" plus
        // "defg" gives "abcde"; text already over the limit is kept.
        if (IsControl(c) || (limited && count >= static_cast<std::size_t>(characterLimit_))) {
            continue;
        }
        Utf8::Append(text, c);
        ++count;
    }
    return text;
}

void InputField::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) {
        EndEdit();
    }
}

void InputField::Focus() {
    Engine& engine = Engine::Current();
    if (focused_ || !interactable_ || !IsActiveAndEnabled() ||
        engine.IsCoveredByModal(GetElement())) {
        return;
    }
    InputField* previous = engine.TextFocus();
    // Taken first, so that the other's end of edit leaves the text entry shown.
    engine.SetTextFocus(this);
    focused_ = true;
    if (previous && previous != this) {
        previous->EndEdit();
    }
    if (!Services::Keyboard().IsShown()) {
        Services::Keyboard().Show();
    }
    RestartBlink();
}

void InputField::EndEdit() {
    if (!focused_) {
        return;
    }
    // Cleared first, so a nested call returns at once and the end event is raised once per edit.
    focused_ = false;
    StopRoutine(blink_);
    ShowCaret(false);
    Engine& engine = Engine::Current();
    if (engine.TextFocus() == this) {
        engine.SetTextFocus(nullptr);
        engine.ReleaseTextEntry();
    }
    onEndEdit_.Raise(text_);
}

void InputField::SetTextLabel(Text* label) {
    if (Text* old = label_.Get(); old && old != label) {
        old->SetCaretVisible(false);
    }
    label_ = label;
    Show();
}

void InputField::SetPlaceholder(Element* placeholder) {
    placeholder_ = placeholder;
    Show();
}

void InputField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void InputField::Update() {
    if (!focused_) {
        return;
    }
    std::string edited = WithTyped(text_, Keyboard::TypedText());
    // Backspace applies after the typed text, so a letter typed in the same frame is the one
    // removed, unless the limit dropped it.
    if (Keyboard::GetKeyRepeated(Key::Backspace, *this)) {
        Utf8::PopBack(edited);
    }
    SetText(std::move(edited));
    // Focus is checked again because a change handler run by SetText may have ended the edit.
    if (focused_ && Keyboard::GetKeyDown(Key::Return, *this)) {
        EndEdit();
    }
}

void InputField::Show() {
    if (Text* label = label_.Get()) {
        label->SetText(text_);
    }
    if (Element* placeholder = placeholder_.Get()) {
        placeholder->SetActive(text_.empty());
    }
}

void InputField::RestartBlink() {
    StopRoutine(blink_);
    if (IsActiveAndEnabled()) {
        blink_ = StartRoutine(Blink());
    }
}

void InputField::ShowCaret(bool visible) {
    if (Text* label = label_.Get()) {
        label->SetCaretVisible(visible);
    }
}

// Never finishes by itself; StopRoutine ends it, and EndEdit then hides the caret.
TimedRoutine InputField::Blink() {
    while (true) {
        ShowCaret(true);
        co_await WaitRealSeconds(caretBlinkSeconds);
        ShowCaret(false);
        co_await WaitRealSeconds(caretBlinkSeconds);
    }
}

}  // namespace sevenfold
