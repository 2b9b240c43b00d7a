#pragma once

struct SDL_Window;

namespace sevenfold {

// Keeps X's errors from ending the program. Xlib's own handlers (and SDL's, which hand on to
// them) exit the process with an error on any X error; for a game every move of which is
// already saved, a window or a display that goes away is simply the end of play.
//
// Implemented:
// - an error about the game's window or its drawing (the window was destroyed by another
//   program): marks the window gone, so the loop ends normally; later errors about it stay
//   quiet, and other errors are logged once and ignored;
// - the connection to the display lost (the X server ended, or the client was killed from
//   outside): one log line, then the program ends at once with status 0 (Xlib allows no
//   return from there; the store is whole after every write).
// Missing: Wayland (SDL reports a closed window there as a quit request itself).
//
// Main thread only.
namespace X11Watch {

// Watches the window when it is shown by X; does nothing for other video drivers.
void Install(SDL_Window* window);
// Waits for the display to answer every request sent so far, so that errors they cause come
// while these handlers are in place (SDL puts Xlib's back when it stops). Call after
// destroying the window, before stopping SDL's video.
void Settle();
// Whether the watched window has been destroyed from outside.
bool IsWindowGone();

}  // namespace X11Watch
}  // namespace sevenfold
