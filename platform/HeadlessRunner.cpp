/*
 * Drives the engine by hand: input is queued first and a tick of fixed length then delivers it.
 * The gestures share one remembered pointer position, which a press sets, a drag moves and a
 * release reuses, so they are meant to be called in that order. Longer gestures are built from
 * these three.
 */
#include "platform/HeadlessRunner.hpp"

#include <cassert>
#include <cmath>

namespace sevenfold {

HeadlessRunner::HeadlessRunner(float frameSeconds, EngineSettings settings)
    : engine_(settings), frameSeconds_(frameSeconds) {}

void HeadlessRunner::Register(std::string name, Screen::Builder builder) {
    engine_.RegisterScreen(std::move(name), std::move(builder));
}

void HeadlessRunner::Load(std::string_view name) {
    engine_.LoadScreen(name);
    Frame();
}

void HeadlessRunner::Frame() {
    engine_.Tick(frameSeconds_);
}

void HeadlessRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

// A partial frame is rounded up: 0.26 s at 1/60 s is 15.6, so 16 frames run. Zero or negative time
// runs none.
void HeadlessRunner::Advance(float seconds) {
    // A small tolerance so that 0.25 s at 1/60 s is 15 frames, not 16.
    int count = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f));
    Frames(count);
}

void HeadlessRunner::Press(Float2 point) {
    pointer_ = point;
    engine_.QueuePointer(PointerAction::Down, pointerId_, point);
    Frame();
}

void HeadlessRunner::Press(std::string_view path) {
    Press(CenterOf(path));
}

// Starts from the remembered position and treats fewer than one frame as one. From x = 0 to x =
// 100 in 4 frames, the moves are at 25, 50, 75 and 100.
void HeadlessRunner::DragTo(Float2 point, int frames) {
    Float2 from = pointer_;
    int steps = frames < 1 ? 1 : frames;
    for (int i = 1; i <= steps; ++i) {
        pointer_ = from + (point - from) * (static_cast<float>(i) / static_cast<float>(steps));
        engine_.QueuePointer(PointerAction::Move, pointerId_, pointer_);
        Frame();
    }
    // Removes the rounding left by the interpolation, so a release happens exactly at the
    // requested point.
    pointer_ = point;
}

// The centre is taken once, before the first step: a target that moves during the drag is not
// followed.
void HeadlessRunner::DragTo(std::string_view path, int frames) {
    DragTo(CenterOf(path), frames);
}

void HeadlessRunner::Release() {
    engine_.QueuePointer(PointerAction::Up, pointerId_, pointer_);
    Frame();
}

void HeadlessRunner::Tap(Float2 point) {
    Press(point);
    Release();
}

// The centre is resolved before the press, so the release lands on the same point even if a press
// handler moves or removes the element.
void HeadlessRunner::Tap(std::string_view path) {
    Tap(CenterOf(path));
}

void HeadlessRunner::Drag(Float2 from, Float2 to, int frames) {
    Press(from);
    DragTo(to, frames);
    Release();
}

void HeadlessRunner::KeyDown(Key key) {
    engine_.QueueKeyDown(key);
    engine_.QueueKeyUp(key);
    Frame();
}

void HeadlessRunner::HoldKey(Key key) {
    engine_.QueueKeyDown(key);
    Frame();
}

void HeadlessRunner::ReleaseKey(Key key) {
    engine_.QueueKeyUp(key);
    Frame();
}

// Leaves the remembered pointer position alone, so scrolling in the middle of a drag does not
// shift it.
void HeadlessRunner::Scroll(Float2 point, Float2 notches) {
    engine_.QueueWheel(point, notches);
    Frame();
}

void HeadlessRunner::Type(std::string_view text) {
    engine_.QueueText(text);
    Frame();
}

Float2 HeadlessRunner::CenterOf(std::string_view path) const {
    Element* element = Find(path);
    assert(element && "no element at this path");
    // Where asserts are compiled out, a missing element gives the origin.
    return element ? CenterOf(*element) : Float2{};
}

Float2 HeadlessRunner::CenterOf(const Element& element) {
    auto corners = element.Rect().WorldCorners();
    // The midpoint of a diagonal, which stays the centre when the rectangle is rotated.
    return ((corners[0] + corners[2]) * 0.5f).XY();
}

}  // namespace sevenfold
