#pragma once

#include <cstdint>

namespace sevenfold {

// The device's wall clock in local time. Game time never comes from here (see Time).
class LocalClock {
public:
    virtual ~LocalClock() = default;
    // Milliseconds since 1970-01-01 00:00 local time.
    virtual std::int64_t NowMilliseconds() const = 0;
    // The millisecond part (0..999) of the current local time.
    int MillisecondOfSecond() const {
        std::int64_t ms = NowMilliseconds() % 1000;
        return static_cast<int>(ms < 0 ? ms + 1000 : ms);
    }
};

// The system clock.
class SystemLocalClock : public LocalClock {
public:
    std::int64_t NowMilliseconds() const override;
};

// A clock that says what it was told (tests).
class FixedLocalClock : public LocalClock {
public:
    explicit FixedLocalClock(std::int64_t milliseconds = 0) : now_(milliseconds) {}
    std::int64_t NowMilliseconds() const override { return now_; }
    void Set(std::int64_t milliseconds) { now_ = milliseconds; }

private:
    std::int64_t now_;
};

}  // namespace sevenfold
