/*
 * Defines the one shared instance of each static input event.
 */
#include "board/InputController.hpp"

namespace sevenfold {

Event<> InputController::Left;
Event<> InputController::Right;
Event<> InputController::Down;
Event<int> InputController::Move;

}  // namespace sevenfold
