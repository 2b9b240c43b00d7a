#pragma once

#include "platform/ScreenKeyboard.hpp"

namespace sevenfold {

// The platform's text entry through SDL2: SDL_StartTextInput while a text input is focused
// (the on-screen keyboard on a phone, input methods on a desktop), SDL_StopTextInput after.
//
// Implemented: show and hide; text input is stopped when this is made, since SDL starts it
// with the window on desktops and nothing is focused yet.
// Missing: telling the input method where the text is (SDL_SetTextInputRect).
//
// Main thread only; SDL's video subsystem must be running (the window open).
class SdlScreenKeyboard : public ScreenKeyboard {
public:
    SdlScreenKeyboard();
    void Show() override;
    void Hide() override;
    bool IsShown() const override;
};

}  // namespace sevenfold
