#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Element.hpp"
#include "platform/Event.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

class Text;

// A one-line text input. A click focuses it (while interactable); while focused, the text
// typed each frame is appended in its Update (up to characterLimit characters, 0 for no
// limit), Backspace removes the last character, and Return or a press anywhere outside it ends
// the edit. OnValueChanged is raised after every change of the text (typed or set); OnEndEdit
// with the final text when an edit ends. The optional text label shows the text; the optional
// placeholder is shown while the text is empty.
class InputField : public Component, public IPointerClickHandler {
public:
    const std::string& Value() const { return text_; }
    void SetText(std::string text);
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
    void SetPlaceholder(Element* placeholder);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { EndEdit(); }

private:
    void Show();

    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
    std::string text_;
    bool interactable_ = true;
    bool focused_ = false;
    int characterLimit_ = 0;
    WeakRef<Text> label_;
    WeakRef<Element> placeholder_;
};

}  // namespace sevenfold
