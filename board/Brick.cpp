/*
 * Passes a pointer click on to the subscribers of PointerClick, with the brick as the argument.
 */
#include "board/Brick.hpp"

namespace sevenfold {

void Brick::OnPointerClick(const PointerEvent&) {
    PointerClick.Raise(*this);
}

}  // namespace sevenfold
