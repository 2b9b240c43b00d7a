#pragma once

#include <span>
#include <string_view>

namespace sevenfold {

// `sevenfold` with no command: the game in a window (WindowOptions for the arguments).
//
// Start: the store (a file that cannot be used leaves the game running in memory, said once),
// the seed, the window (no display: one error, exit 1), sound (no sound device: one line, the
// game runs silently), fonts (missing: one error, texts are not drawn), the content and its
// clips, then the game screen.
//
// Each frame: input, one engine frame with the real time since the last, then drawing when
// the picture changed. Presenting waits for the display (or a frame cap of the display's
// rate). When nothing moves and no input comes, the loop sleeps until the engine's next timed
// work or the next event (at most a quarter second) instead of drawing.
//
// Returns the exit status: 0 after the window was closed (or the frames of --frames ran), 1 on
// a failure to start or to write the screenshot, 2 for unusable arguments.
int RunWindowMode(std::span<const std::string_view> args);

}  // namespace sevenfold
