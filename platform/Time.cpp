/*
 * Passes each call on to the clock of whichever engine is current at that moment; nothing is
 * cached here, so values read before and after a change of engine come from different clocks.
 */
#include "platform/Time.hpp"

#include "platform/Engine.hpp"

namespace sevenfold {

float Time::DeltaTime() {
    return Engine::Current().Clock().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().Clock().UnscaledDeltaTime();
}
float Time::TimeScale() {
    return Engine::Current().Clock().TimeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().Clock().SetTimeScale(scale);
}
double Time::GameTime() {
    return Engine::Current().Clock().GameTime();
}
double Time::RealTime() {
    return Engine::Current().Clock().RealTime();
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().Clock().FrameCount();
}

}  // namespace sevenfold
