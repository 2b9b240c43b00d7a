/*
 * Checks that constructing the keyboard object switches SDL's text input off, and that Show and
 * Hide then switch it on and off, as SDL itself reports.
 */
#include "app/backends/SdlScreenKeyboard.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sevenfold {
namespace {

TEST(SdlScreenKeyboard, StartsStoppedAndStartsAndStopsSdlTextInput) {
    SDL_StartTextInput();  // as SDL does for a desktop window
    SdlScreenKeyboard keyboard;
    EXPECT_FALSE(keyboard.IsShown());
    EXPECT_FALSE(SDL_IsTextInputActive());
    keyboard.Show();
    EXPECT_TRUE(keyboard.IsShown());
    EXPECT_TRUE(SDL_IsTextInputActive());
    keyboard.Hide();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace sevenfold
