#pragma once

namespace platform {

// While it lives, the calling thread's timed waits end close to when they were asked
// to (the system's default lets them run late by tens of microseconds on Linux and by
// up to a clock tick of 15.6 ms on Windows). A virtual line paced at 921600 baud
// carries a byte every 11 microseconds, so its waits must not run late.
class PreciseTimers {
public:
    PreciseTimers();
    ~PreciseTimers();
    PreciseTimers(const PreciseTimers&) = delete;
    PreciseTimers& operator=(const PreciseTimers&) = delete;

private:
    unsigned long previous_ = 0;  // what to put back
    bool changed_ = false;
};

}  // namespace platform
