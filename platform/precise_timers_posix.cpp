#include "platform/precise_timers.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace platform {

// Linux lets a sleep run late by the thread's timer slack (50 us by default); one
// nanosecond asks for no slack. Threads started afterwards inherit it.
PreciseTimers::PreciseTimers()
{
#ifdef __linux__
    const int previous = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (previous > 0 && ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0) {
        previous_ = static_cast<unsigned long>(previous);
        changed_ = true;
    }
#endif
}

PreciseTimers::~PreciseTimers()
{
#ifdef __linux__
    if (changed_) ::prctl(PR_SET_TIMERSLACK, previous_, 0, 0, 0);
#endif
}

}  // namespace platform
