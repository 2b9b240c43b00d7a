#pragma once

#include <string>
#include <string_view>

#include "platform/Engine.hpp"

namespace sevenfold {

// Runs the engine without a window, frame by frame with a fixed real delta, and plays pointer
// gestures into it. Each gesture call queues its samples and runs one frame, so its handlers
// have run when the call returns:
//
//     HeadlessRunner runner;
//     runner.Register("Game", BuildGameScreen);
//     runner.Load("Game");
//     runner.Press(runner.CenterOf("Canvas/Piece"));
//     runner.DragTo({540, 900});
//     runner.Release();
//     runner.Advance(0.25f);
//
// Positions are screen points in canvas units. Gestures on a path aim at the centre of that
// element's world rectangle. The runner owns the engine: only one may exist at a time.
class HeadlessRunner {
public:
    static constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessRunner(float frameSeconds = kDefaultFrameSeconds,
                            EngineSettings settings = {});

    Engine& GetEngine() { return engine_; }
    const Engine& GetEngine() const { return engine_; }
    float FrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(float seconds) { frameSeconds_ = seconds; }

    void Register(std::string name, Screen::Builder builder);
    // Builds the screen and runs one frame, so every component of it has started.
    void Load(std::string_view name);

    void Frame();
    void Frames(int count);
    // Runs frames until at least this much real time has passed (whole frames).
    void Advance(float seconds);

    void Press(Float2 point);
    void Press(std::string_view path);
    // Moves the pressed pointer to the point in equal steps, one frame each.
    void DragTo(Float2 point, int frames = 1);
    void DragTo(std::string_view path, int frames = 1);
    void Release();
    // Press, then release at the same point in the next frame: a click.
    void Tap(Float2 point);
    void Tap(std::string_view path);
    void Click(Float2 point) { Tap(point); }
    void Click(std::string_view path) { Tap(path); }
    // Press at from, drag to to over the given frames, release there.
    void Drag(Float2 from, Float2 to, int frames = 1);
    // A key pressed and released within one frame.
    void KeyDown(Key key);
    // The key goes down (and stays held, repeating if it repeats) / comes up; one frame each.
    void HoldKey(Key key);
    void ReleaseKey(Key key);
    // A wheel turn over the point, in notches (y > 0: away from the user); one frame.
    void Scroll(Float2 point, Float2 notches);
    // Types UTF-8 text (delivered in one frame).
    void Type(std::string_view text);

    Float2 PointerPosition() const { return pointer_; }

    // By path from a root ("Canvas/Board/Cell"), or nothing.
    Element* Find(std::string_view path) const { return engine_.Find(path); }
    template <typename T>
    T* Find(std::string_view path) const {
        Element* element = Find(path);
        return element ? element->GetComponent<T>() : nullptr;
    }
    // The centre of the element's world rectangle; asserts that the path exists.
    Float2 CenterOf(std::string_view path) const;
    static Float2 CenterOf(const Element& element);

private:
    Engine engine_;
    float frameSeconds_;
    Float2 pointer_;
    int pointerId_ = 0;
};

}  // namespace sevenfold
