/*
 * Builds SDL events by hand, feeds them to SdlInput and checks what the engine makes of them.
 * Pointer events travel through the letterbox into canvas units and reach a Probe on the canvas,
 * which writes them to a log; keys and text are read from the engine's keyboard state. Events take
 * effect in the engine at the next runner.Frame(), so the tests feed first, run a frame and then
 * look. The quit request is the exception: it is read from the input object with no frame between.
 */
#include "app/backends/SdlInput.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Graphic.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Keyboard.hpp"
#include "platform/PointerEvent.hpp"

namespace sevenfold {
namespace {

// Writes down the pointer notifications it gets: "down 0 540,960".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IScrollHandler {
public:
    explicit Probe(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnScroll(const PointerEvent& e) override {
        // Note must come first, since the next line appends to the entry it has just pushed. The
        // wheel amount is cut to four characters: 1.5 prints as "1.500000" and becomes "1.50",
        // while -1.5 becomes "-1.5".
        Note("wheel", e);
        log_->back() += " " + std::to_string(e.scrollDelta.y).substr(0, 4);
    }

private:
    void Note(const char* what, const PointerEvent& e) {
        // Rounds to whole units so that small float errors from the letterbox do not show in the
        // log.
        log_->push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " +
                        std::to_string(static_cast<int>(std::lround(e.position.x))) + "," +
                        std::to_string(static_cast<int>(std::lround(e.position.y))));
    }
    // Not owned. The fixture declares its log before the runner, so the log is destroyed after it.
    std::vector<std::string>* log_;
};

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        Element& canvas = engine.ActiveScreen().CreateCanvas("Canvas");
        canvas.AddComponent<Graphic>();
        canvas.AddComponent<Probe>(log);
        runner.Frame();
    }

    void Feed(const SDL_Event& event) { input.Handle(event, box); }
    // SDL_Event is a union, so only the member that belongs to the type is filled in. The position
    // is in window points, measured from the top left.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0,
                           Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // The order of these members matters: they are built from top to bottom, the engine reference
    // needs the runner, and the input needs the engine.
    std::vector<std::string> log;
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    // A window twice as wide as the canvas needs: bars of 270 points left and right, and
    // pixels twice the points (high DPI).
    Letterbox box{{1080, 1920}, 3240, 3840, 1620, 1920};
    SdlInput input{engine};
};

TEST_F(SdlInputTest, TheMouseIsPointerZeroInCanvasUnitsThroughTheLetterbox) {
    // The left bar is 270 points wide and one point is one canvas unit here, so x is 810 - 270 =
    // 540. The canvas counts y from the bottom, so y is 1920 - 960 = 960.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 810, 960));  // the window's centre
    Feed(Mouse(SDL_MOUSEBUTTONUP, 270, 1920));   // the canvas's bottom-left corner
    runner.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 540,960", "up 0 0,0"}));
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeUpFromTouchesAreIgnored) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 810, 960, 0, SDL_BUTTON_RIGHT));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 810, 960, SDL_TOUCH_MOUSEID));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 810, 960));  // no press to end
    runner.Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(SdlInputTest, EachFingerIsAPointerOfItsOwnAndIdsAreReusedWhenLifted) {
    // Finger 71 becomes pointer 1 and finger 93 pointer 2, as 0 belongs to the mouse. Lifting 71
    // frees 1, which finger 12 then gets. A y of 1.0 is the window's bottom, hence canvas y 0.
    Feed(Finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 93, 0.5f, 1.0f));
    Feed(Finger(SDL_FINGERUP, 71, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.0f));
    Feed(Finger(SDL_FINGERUP, 55, 0.5f, 0.5f));  // never down: ignored
    runner.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 540,960", "down 2 540,0", "up 1 540,960",
                                             "down 1 540,1920"}));
}

TEST_F(SdlInputTest, WheelTurnsGoWhereTheMouseIsInNotches) {
    // The first wheel event carries no position of its own, so the expected 540,960 can only come
    // from this motion.
    Feed(Mouse(SDL_MOUSEMOTION, 810, 960));  // seen though no button is held
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.5f;
    Feed(wheel);
    // The same event is reused, so preciseY is still 1.5 and the flipped direction turns it into
    // -1.5. The third feed is marked as made from a touch and must add no entry.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling
    wheel.wheel.mouseX = 270;
    wheel.wheel.mouseY = 1920;
    Feed(wheel);
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    Feed(wheel);
    runner.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"wheel 0 540,960 1.50", "wheel 0 0,0 -1.5"}));
}

TEST_F(SdlInputTest, AReleasedKeyIsNoLongerHeld) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    Feed(key);
    runner.Frame();
    EXPECT_TRUE(engine.Keys().IsHeld(Key::Backspace));
    key.type = SDL_KEYUP;
    Feed(key);
    runner.Frame();
    EXPECT_FALSE(engine.Keys().IsHeld(Key::Backspace));
    // With the key up again, the engine has nothing left to wait for.
    EXPECT_TRUE(std::isinf(engine.SecondsUntilWork()));
}

TEST_F(SdlInputTest, KeysWithoutTheirRepeatsTextAndTheCloseButton) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    Feed(key);
    runner.Frame();
    EXPECT_TRUE(engine.Keys().IsDown(Key::LeftArrow));
    // No key-up was sent in between, so this is the same press going on.
    key.key.repeat = 1;
    Feed(key);
    runner.Frame();
    EXPECT_FALSE(engine.Keys().IsDown(Key::LeftArrow)) << "a held key goes down once";

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Ada");
    Feed(text);
    runner.Frame();
    EXPECT_EQ(engine.Keys().Text(), "Ada");

    EXPECT_FALSE(input.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);
    EXPECT_TRUE(input.QuitRequested());
}

}  // namespace
}  // namespace sevenfold
