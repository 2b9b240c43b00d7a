/*
 * Drives SDL's global text input switch, keeping no state of its own.
 */
#include "app/backends/SdlScreenKeyboard.hpp"

#include <SDL.h>

namespace sevenfold {

SdlScreenKeyboard::SdlScreenKeyboard() {
    SDL_StopTextInput();
}

void SdlScreenKeyboard::Show() {
    SDL_StartTextInput();
}

void SdlScreenKeyboard::Hide() {
    SDL_StopTextInput();
}

bool SdlScreenKeyboard::IsShown() const {
    // True while text input is on, even where no keyboard appears.
    return SDL_IsTextInputActive() == SDL_TRUE;
}

}  // namespace sevenfold
