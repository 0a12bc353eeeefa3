#include "sim/wire/punctual_wake.h"

#include <algorithm>

namespace sim {

// The margin rises quickly towards a later wake and falls slowly after an earlier one,
// so it tracks the late end of the recent wakes rather than their mean. A wake later
// than kMaxMargin is the scheduler's doing on a busy machine, not the timer's: waiting
// awake longer would only make the loop a busier thread that the scheduler runs later.
void PunctualWake::Woke(Clock::time_point asked, Clock::time_point woke)
{
    if (woke - asked > kMaxMargin) return;
    const Clock::duration late = std::max(woke - asked, Clock::duration{});
    if (late > margin_)
        margin_ += (late - margin_) / 4;
    else
        margin_ -= (margin_ - late) / 32;
}

void PunctualWake::WaitOut(Clock::time_point at)
{
    while (Clock::now() < at) {
    }
}

}  // namespace sim
