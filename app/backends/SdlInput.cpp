/*
 * Translates SDL events into calls that queue pointer, wheel, key and text input on the engine.
 * Mouse state and the finger map persist between events, so a pointer's moves and release are
 * forwarded only after its press was. Positions go through the letterbox passed with each event,
 * and the result tells the caller whether anything was queued.
 */
#include "app/backends/SdlInput.hpp"

#include <SDL.h>

#include <optional>
#include <set>

#include "platform/Engine.hpp"

namespace sevenfold {
namespace {

// Finger ids start at 1, so the mouse can't collide with a touch.
constexpr int kMousePointer = 0;

// A key without a counterpart gives nullopt, which makes Handle report the event as unused.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool SdlInput::Handle(const SDL_Event& event, const Letterbox& box) {
    switch (event.type) {
        case SDL_QUIT:
            // Closing is not game input: it only sets the flag that QuitRequested returns.
            quit_ = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; letting them through would
            // press twice, once as the mouse and once as the finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            mouseX_ = static_cast<float>(event.button.x);
            mouseY_ = static_cast<float>(event.button.y);
            mousePressed_ = true;
            engine_.QueuePointer(PointerAction::Down, kMousePointer,
                                 box.ToCanvas({static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y)}));
            return true;
        case SDL_MOUSEMOTION:
            // Recorded before the button check, because a later wheel turn needs the position even
            // when no button is held.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                mouseX_ = static_cast<float>(event.motion.x);
                mouseY_ = static_cast<float>(event.motion.y);
            }
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mousePressed_) {
                return false;
            }
            engine_.QueuePointer(PointerAction::Move, kMousePointer,
                                 box.ToCanvas({static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y)}));
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not forwarded is dropped, so the engine gets no Up without
            // a Down.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mousePressed_) {
                return false;
            }
            mousePressed_ = false;
            engine_.QueuePointer(PointerAction::Up, kMousePointer,
                                 box.ToCanvas({static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y)}));
            return true;
        case SDL_FINGERDOWN: {
            // The smallest pointer id no finger holds.
            std::set<int> used;
            for (const auto& [finger, pointer] : fingers_) {
                used.insert(pointer);
            }
            // Ids are reused: with fingers 1 and 2 down, lifting 1 makes the next finger 1 again,
            // while 2 keeps its id.
            int id = 1;
            while (used.contains(id)) {
                ++id;
            }
            fingers_[event.tfinger.fingerId] = id;
            engine_.QueuePointer(PointerAction::Down, id,
                                 box.NormalizedToCanvas({event.tfinger.x, event.tfinger.y}));
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(event.tfinger.fingerId);
            // Movement or lifting of a finger whose press was not seen has no pointer to belong
            // to.
            if (it == fingers_.end()) {
                return false;
            }
            const bool up = event.type == SDL_FINGERUP;
            engine_.QueuePointer(up ? PointerAction::Up : PointerAction::Move, it->second,
                                 box.NormalizedToCanvas({event.tfinger.x, event.tfinger.y}));
            if (up) {
                // Erased only after queueing, which still reads the id through the iterator; this
                // frees the id for another finger.
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            float turn = event.wheel.preciseY;
            // SDL negates the values in this mode, so a reported -1 becomes 1 again.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                turn = -turn;
            }
            // A purely sideways turn ends here, without asking for a frame.
            if (turn == 0) {
                return false;
            }
            // SDL 2.26 reports where the mouse was at the turn; older events leave it at 0.
            if (event.wheel.mouseX != 0 || event.wheel.mouseY != 0) {
                mouseX_ = static_cast<float>(event.wheel.mouseX);
                mouseY_ = static_cast<float>(event.wheel.mouseY);
            }
            // Without a position in the event, this is where the last press, motion or wheel event
            // left the mouse.
            engine_.QueueWheel(box.ToCanvas({mouseX_, mouseY_}), {0, turn});
            return true;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) {
                return false;
            }
            if (const auto key = KeyOf(event.key.keysym.sym)) {
                engine_.QueueKeyDown(*key);
                return true;
            }
            return false;
        case SDL_KEYUP:
            if (const auto key = KeyOf(event.key.keysym.sym)) {
                engine_.QueueKeyUp(*key);
                return true;
            }
            return false;
        case SDL_TEXTINPUT:
            // Typed characters arrive apart from key presses, so a letter that KeyOf doesn't map
            // still reaches the engine as text.
            engine_.Keys().QueueText(event.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace sevenfold
