#pragma once

#include "platform/Screen.hpp"

namespace sevenfold {

// A stand-in game screen for the window until the game screen exists: a backdrop, the
// Classic board and its piece.
void BuildDemoScreen(Screen& screen);

}  // namespace sevenfold
