#pragma once

#include <span>
#include <string_view>

namespace sevenfold {

// `sevenfold` with no command: the game in a window (WindowOptions for the arguments).
//
// Start: no display named: one error, exit 1. Then SDL's core, while the program is still one
// thread (SdlWindow::StartCore). Then, on a worker while SDL sets up its video and opens the window
// (no display reached: one error, exit 1): the store (a file that cannot be used leaves the game
// running in memory, said once), the seed, fonts (missing: one error, texts are not drawn) and the
// content; beside them, on threads of their own, the sound output is opened (no sound device: one
// line, the game runs silently; OpeningAudioDevice) and the pictures the last start's first frame
// needed are painted (FirstFramePictures); then, on the main thread, the game screen, and the clips
// on a thread of their own. Once the first frame shows, the screen saver is held off and the first
// frame's pictures are noted for the next start.
//
// Each frame: input (from the second frame on), one engine frame with the real time since the
// last, then drawing when the picture changed. Presenting waits for the display (or a frame cap of
// the display's rate). When nothing moves and no input comes, the loop sleeps until the engine's
// next timed work or the next event (at most a quarter second) instead of drawing.
//
// Returns the exit status: 0 after the window was closed (or the frames of --frames ran), 1 on
// a failure to start or to write the screenshot, 2 for unusable arguments.
int RunWindowMode(std::span<const std::string_view> args);

}  // namespace sevenfold
