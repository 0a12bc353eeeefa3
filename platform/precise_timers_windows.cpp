#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/precise_timers.h"

namespace platform {

// The system clock ticks every 15.6 ms unless a process asks for 1 ms; the request is
// the whole process's and is taken back when the object goes away.
PreciseTimers::PreciseTimers()
{
    if (::timeBeginPeriod(1) == TIMERR_NOERROR) {
        previous_ = 1;
        changed_ = true;
    }
}

PreciseTimers::~PreciseTimers()
{
    if (changed_) ::timeEndPeriod(static_cast<UINT>(previous_));
}

}  // namespace platform
