#pragma once

#include <set>

namespace sevenfold {

enum class Key { LeftArrow, RightArrow, UpArrow, DownArrow, Space, Return, Escape, Backspace };

// Keys that went down, per frame. The device (or a test) queues key presses on the engine;
// the input phase of the next frame makes them this frame's key-downs.
class Keyboard {
public:
    // True during the frame in which the key went down (main thread; reads the current engine).
    static bool GetKeyDown(Key key);

    void Queue(Key key) { queued_.insert(key); }
    // Input phase: the queued keys become this frame's key-downs.
    void BeginFrame() {
        down_ = std::move(queued_);
        queued_.clear();
    }
    bool IsDown(Key key) const { return down_.contains(key); }

private:
    std::set<Key> queued_;
    std::set<Key> down_;
};

}  // namespace sevenfold
