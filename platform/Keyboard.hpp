#pragma once

#include <set>
#include <string>
#include <string_view>

namespace sevenfold {

enum class Key { LeftArrow, RightArrow, UpArrow, DownArrow, Space, Return, Escape, Backspace };

// Keys that went down, and text typed, per frame. The device (or a test) queues them on the
// engine; the input phase of the next frame makes them this frame's.
class Keyboard {
public:
    // True during the frame in which the key went down (main thread; reads the current engine).
    static bool GetKeyDown(Key key);
    // The UTF-8 text typed for this frame (empty when none).
    static std::string_view TypedText();

    void Queue(Key key) { queued_.insert(key); }
    void QueueText(std::string_view text) { queuedText_ += text; }
    // Input phase: what was queued becomes this frame's.
    void BeginFrame() {
        down_ = std::move(queued_);
        queued_.clear();
        text_ = std::move(queuedText_);
        queuedText_.clear();
    }
    bool IsDown(Key key) const { return down_.contains(key); }
    // Whether keys or text are waiting for the next frame.
    bool HasQueued() const { return !queued_.empty() || !queuedText_.empty(); }
    const std::string& Text() const { return text_; }

private:
    std::set<Key> queued_;
    std::set<Key> down_;
    std::string queuedText_;
    std::string text_;
};

}  // namespace sevenfold
