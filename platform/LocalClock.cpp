#include "platform/LocalClock.hpp"

#include <chrono>
#include <ctime>

namespace sevenfold {

std::int64_t SystemLocalClock::NowMilliseconds() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset is whole seconds, so the millisecond part is that of UTC.
    return duration_cast<milliseconds>(now.time_since_epoch()).count() +
           static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

}  // namespace sevenfold
