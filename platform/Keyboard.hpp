#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sevenfold {

class Component;

enum class Key { LeftArrow, RightArrow, UpArrow, DownArrow, Space, Return, Escape, Backspace };

// Keys that went down, keys held, and text typed, per frame. The device (or a test) queues
// them on the engine; the input phase of the next frame makes them this frame's.
//
// Held editing keys (Backspace and the arrows) repeat on real time (the frames' unscaled
// deltas, so a paused game still repeats): the first repeat comes kRepeatDelay seconds after
// the key went down, then one every kRepeatInterval seconds while it stays held, at most one
// per frame. Typed text repeats on its own (the device sends it again); the other keys go
// down once per press. A key is held from its
// down until its up is queued; a device that loses its keys (a window losing focus) queues the
// ups.
//
// What a component reads depends on where it lies: while a modal panel is open (ModalPanel),
// only components inside the topmost one see keys; the forms without a reader are what the
// screen below every panel sees. Escape is taken by the engine (it closes the topmost panel or
// raises Engine::PauseRequested) and reads as never down.
class Keyboard {
public:
    static constexpr float kRepeatDelay = 0.5f;
    static constexpr float kRepeatInterval = 0.05f;

    // True during the frame in which the key went down (main thread; reads the current engine).
    static bool GetKeyDown(Key key);
    static bool GetKeyDown(Key key, const Component& reader);
    // True in the frame the key went down and in every frame a repeat of it falls due.
    static bool GetKeyRepeated(Key key);
    static bool GetKeyRepeated(Key key, const Component& reader);
    // Whether the key is held now.
    static bool GetKey(Key key);
    // The UTF-8 text typed for this frame (empty when none).
    static std::string_view TypedText();

    static bool Repeats(Key key) {
        return key == Key::Backspace || key == Key::LeftArrow || key == Key::RightArrow ||
               key == Key::UpArrow || key == Key::DownArrow;
    }

    void Queue(Key key) { queued_.insert(key); }
    void QueueUp(Key key) { queuedUps_.insert(key); }
    void QueueText(std::string_view text) { queuedText_ += text; }
    // Input phase: what was queued becomes this frame's; held keys count the frame's real
    // seconds towards their repeats.
    void BeginFrame(float unscaledDeltaSeconds);
    // Takes a key-down (and its repeat) out of this frame, as if it had not gone down.
    void Consume(Key key);

    bool IsDown(Key key) const { return down_.contains(key); }
    bool IsRepeated(Key key) const { return repeated_.contains(key); }
    bool IsHeld(Key key) const { return held_.contains(key); }
    // Real seconds until the next repeat of a held key falls due (infinity when none is held).
    // Whether keys or text are waiting for the next frame.
    bool HasQueued() const {
        return !queued_.empty() || !queuedUps_.empty() || !queuedText_.empty();
    }
    float SecondsUntilRepeat() const;
    const std::string& Text() const { return text_; }

private:
    std::set<Key> queued_;
    std::set<Key> queuedUps_;
    std::set<Key> down_;
    std::set<Key> repeated_;
    std::set<Key> held_;
    // Held repeating key → real seconds left until its next repeat.
    std::map<Key, float> repeatIn_;
    std::string queuedText_;
    std::string text_;
};

}  // namespace sevenfold
