/*
 * Replaces Xlib's two process-wide error handlers and remembers which window is the game's.
 * Install sets the state, OnError compares the failing resource with it, and IsWindowGone lets the
 * loop read the verdict. Settle draws out late errors while the handlers still stand.
 */
#include "app/backends/X11Watch.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/Log.hpp"

namespace sevenfold::X11Watch {
namespace {

Display* watchedDisplay = nullptr;
::Window watched = 0;
bool gone = false;
bool otherReported = false;

int OnError(Display* display, XErrorEvent* error) {
    if (error->resourceid == watched) {
        if (!gone) {
            Log::Warning(
                "Window: the window was closed from outside; the game ends (every move "
                "is saved)");
        }
        gone = true;
        return 0;
    }
    if (!otherReported) {
        otherReported = true;
        char text[256] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        Log::Warning(std::string("Window: the display reported an error (") + text + "); ignored");
    }
    return 0;
}

[[noreturn]] int OnConnectionLost(Display*) {
    Log::Warning(
        "Window: the connection to the display was lost; the game ends (every move is "
        "saved)");
    // _Exit skips static destructors and atexit handlers, which might still talk to the lost
    // display.
    std::_Exit(0);
}

}  // namespace

void Install(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL needs the version filled in before it will fill the rest.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    watchedDisplay = info.info.x11.display;
    watched = info.info.x11.window;
    gone = false;
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

void Settle() {
    // Null unless Install found an X11 window, so other drivers skip the sync.
    if (watchedDisplay != nullptr) {
        XSync(watchedDisplay, False);
    }
}

bool IsWindowGone() {
    return gone;
}

}  // namespace sevenfold::X11Watch
