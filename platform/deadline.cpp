/*
 * Reports the milliseconds left before a Deadline ends, rounded up and never negative: 0.2 ms left
 * gives 1.
 */
#include "platform/deadline.h"

namespace platform {

int Deadline::RemainingMs() const
{
    auto left = end_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace platform
