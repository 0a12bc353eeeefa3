/*
 * Times one direction of a serial line with a single mark, busyUntil_. Take moves it forward by
 * whole byte times, GiveBack moves it back, Stall moves it up to an idle moment, and DoneAt
 * predicts from it without changing it. A baud of zero or less leaves byteTime_ at zero, and every
 * call then passes bytes at once.
 */
#include "sim/wire/line_pace.h"

#include <algorithm>

#include "platform/serial_line.h"

namespace sim {

LinePace::LinePace(long baud)
{
    if (baud > 0)
        byteTime_ = std::chrono::duration_cast<Clock::duration>(platform::ByteTime(static_cast<int>(baud)));
}

std::size_t LinePace::Take(Clock::time_point readyAt, Clock::time_point now, std::size_t waiting)
{
    if (!Paced()) return waiting;
    // Bytes cannot start before they are ready or before earlier bytes finished. With a byte time
    // of 10 µs and a start 35 µs ago, 3 bytes have crossed.
    const Clock::time_point start = std::max(readyAt, busyUntil_);
    if (now < start) return 0;
    const auto crossed = static_cast<std::size_t>((now - start) / byteTime_);
    const std::size_t count = std::min(waiting, crossed);
    // The mark advances only by the bytes counted, so the remaining part of a byte time carries
    // over to the next call.
    busyUntil_ = start + byteTime_ * static_cast<long long>(count);
    return count;
}

void LinePace::GiveBack(std::size_t count)
{
    if (Paced()) busyUntil_ -= byteTime_ * static_cast<long long>(count);
}

LinePace::Clock::time_point LinePace::DoneAt(Clock::time_point readyAt, std::size_t count) const
{
    if (!Paced()) return readyAt;
    return std::max(readyAt, busyUntil_) + byteTime_ * static_cast<long long>(count);
}

void LinePace::Stall(Clock::time_point now) { busyUntil_ = std::max(busyUntil_, now); }

}  // namespace sim
