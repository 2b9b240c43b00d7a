#pragma once

#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Element.hpp"
#include "platform/Event.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/RoutineScheduler.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

class Text;

// A one-line text input. A click focuses it (while interactable and not covered by a modal
// panel). One input is focused at a time: focusing one ends the edit of the other. While
// focused:
// - the platform's text entry is shown (Services::Keyboard: the on-screen keyboard, SDL's
//   text input), and hidden when the edit ends;
// - the text typed each frame is appended in its Update, as valid UTF-8 (malformed bytes
//   become U+FFFD, control characters are dropped), up to characterLimit characters (code
//   points; 0 for no limit);
// - Backspace removes the last character, and repeats while held (Keyboard's repeat, on real
//   time); Return, a press anywhere outside it, hiding it, or a modal panel opening above it
//   ends the edit;
// - the label's caret blinks on real time: shown for caretBlinkSeconds, hidden as long, shown
//   again at every change (a routine, so an idle window still wakes to blink it).
// OnValueChanged is raised after every change of the text (typed or set); OnEndEdit with the
// final text when an edit ends. The optional text label shows the text; the optional
// placeholder is shown while the text is empty.
class InputField : public Component, public IPointerClickHandler {
public:
    // Real seconds the caret stays shown, then hidden.
    float caretBlinkSeconds = 0.5f;

    const std::string& Value() const { return text_; }
    // Stored as valid UTF-8 (malformed bytes become U+FFFD); not cut to the limit.
    void SetText(std::string text);
    // The text becomes what typing `typed` into the emptied input gives, by the same rules as
    // keyboard typing (control characters dropped, at most characterLimit characters); one
    // change. Focus is the caller's.
    void ReplaceTyped(std::string_view typed);
    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // In characters (UTF-8 code points).
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit) { characterLimit_ = limit; }
    bool IsFocused() const { return focused_; }
    void Focus();
    void EndEdit();

    void SetTextLabel(Text* label);
    Text* TextLabel() const { return label_.Get(); }
    void SetPlaceholder(Element* placeholder);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { EndEdit(); }

private:
    // `text` with `typed` appended by the typing rules.
    std::string WithTyped(std::string text, std::string_view typed) const;
    void Show();
    void RestartBlink();
    void ShowCaret(bool visible);
    TimedRoutine Blink();

    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
    std::string text_;
    bool interactable_ = true;
    bool focused_ = false;
    int characterLimit_ = 0;
    WeakRef<Text> label_;
    WeakRef<Element> placeholder_;
    RoutineHandle blink_;
};

}  // namespace sevenfold
