#include "platform/InputField.hpp"

#include "platform/Engine.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

void RemoveLastCodePoint(std::string& text) {
    while (!text.empty() && IsContinuationByte(text.back())) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

}  // namespace

void InputField::Awake() {
    Listen(Engine::Current().PointerPressed(), [this](Element* hit) {
        if (!focused_) {
            return;
        }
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
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Show();
    onValueChanged_.Raise(text_);
}

void InputField::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) {
        EndEdit();
    }
}

void InputField::Focus() {
    if (interactable_ && IsActiveAndEnabled()) {
        focused_ = true;
    }
}

void InputField::EndEdit() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    onEndEdit_.Raise(text_);
}

void InputField::SetTextLabel(Text* label) {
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
    std::string edited = text_;
    std::string_view typed = Keyboard::TypedText();
    std::size_t count = CodePoints(edited);
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t end = i + 1;
        while (end < typed.size() && IsContinuationByte(typed[end])) {
            ++end;
        }
        if (characterLimit_ <= 0 || count < static_cast<std::size_t>(characterLimit_)) {
            edited.append(typed.substr(i, end - i));
            ++count;
        }
        i = end;
    }
    if (Keyboard::GetKeyDown(Key::Backspace)) {
        RemoveLastCodePoint(edited);
    }
    SetText(std::move(edited));
    if (Keyboard::GetKeyDown(Key::Return)) {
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

}  // namespace sevenfold
