/*
 * Switches the time scale between 0 and 1 as the component is enabled and disabled.
 */
#include "widgets/Pause.hpp"

#include "platform/Time.hpp"

namespace sevenfold {

void Pause::OnEnable() {
    Time::SetTimeScale(0);
}

void Pause::OnDisable() {
    Time::SetTimeScale(1);
}

}  // namespace sevenfold
