#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"

namespace sevenfold {

// The base of the interchangeable input sources (pointer swipes, arrow keys, taps on a row).
// The events are static and shared: a subscriber hears every source in the scene, and must
// unsubscribe itself (they outlive every screen). Raised synchronously on the main thread in
// the frame phase of the source that raises them (input phase for pointer sources, Update for
// the keyboard).
class InputController : public Component {
public:
    static Event<> Left;
    static Event<> Right;
    static Event<> Down;
    // The index of the pointed element in its row.
    static Event<int> Move;

    static void OnLeft() { Left.Raise(); }
    static void OnRight() { Right.Raise(); }
    static void OnDown() { Down.Raise(); }
    static void OnMove(int index) { Move.Raise(index); }
};

}  // namespace sevenfold
