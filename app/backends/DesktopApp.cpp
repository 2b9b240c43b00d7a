/*
 * Turns a keep-awake request into its opposite, SDL's screen saver switch.
 */
#include "app/backends/DesktopApp.hpp"

#include <SDL.h>

namespace sevenfold {

void DesktopApp::SetKeepScreenOn(bool keepOn) {
    if (keepOn) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace sevenfold
