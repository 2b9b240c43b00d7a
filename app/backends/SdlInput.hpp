#pragma once

#include <cstdint>
#include <map>

#include "app/backends/Letterbox.hpp"

union SDL_Event;

namespace sevenfold {

class Engine;

// Turns SDL's input events into the engine's pointer, key and text input.
//
// Implemented: the left mouse button as pointer 0 (press, moves while pressed, release; other
// buttons are ignored); each touching finger as its own pointer (ids from 1, kept while the
// finger is down), without the mouse events SDL makes up from touches; positions through the
// letterbox in canvas units; key presses (not their auto-repeats: the engine repeats held
// keys itself) and releases of the arrow keys, space, return and keypad enter, escape and
// backspace; the mouse wheel as wheel turns at the mouse position (notches, precise wheels in
// fractions, "natural" scrolling turned back to the physical direction); typed text; the
// window's close button.
// Missing: gamepads, hover (moves with no button held are not sent), sideways wheel turns.
//
// Main thread only.
class SdlInput {
public:
    explicit SdlInput(Engine& engine) : engine_(engine) {}

    // Feeds one event, mapping positions through the letterbox in force. Returns whether the
    // event was input for the game (it then wants a frame soon).
    bool Handle(const SDL_Event& event, const Letterbox& box);
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

private:
    Engine& engine_;
    bool mousePressed_ = false;
    // Where the mouse was last seen, in window points (wheel turns happen there).
    float mouseX_ = 0;
    float mouseY_ = 0;
    // SDL finger id → pointer id.
    std::map<std::int64_t, int> fingers_;
    bool quit_ = false;
};

}  // namespace sevenfold
