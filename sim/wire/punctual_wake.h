#pragma once

#include <chrono>

namespace sim {

// Wakes a poll loop at a point in time without the sleep's own lateness. A sleeping
// thread wakes late by the system's timer latency: a few microseconds on a quiet host,
// tens in a virtual machine, longer than a byte takes at 921600 baud. So the loop
// sleeps until a margin before the point and waits out the rest awake. The margin
// follows how late the recent sleeps woke, at most kMaxMargin, so the time spent
// awake stays small.
class PunctualWake {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kMaxMargin = std::chrono::microseconds(100);

    // When the sleep for a wake at `at` should end.
    Clock::time_point SleepUntil(Clock::time_point at) const { return at - margin_; }
    // A sleep asked to end at `asked` ended at `woke`; how late it was tunes the margin.
    void Woke(Clock::time_point asked, Clock::time_point woke);
    Clock::duration Margin() const { return margin_; }
    // Waits awake until `at` (at once when it has passed).
    static void WaitOut(Clock::time_point at);

private:
    Clock::duration margin_{};
};

}  // namespace sim
