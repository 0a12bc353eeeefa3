#pragma once

#include "platform/deadline.h"
#include "platform/poll_outcome.h"

namespace platform {

// Waits until fd reports one of the events, or the deadline passes; a signal only
// restarts the wait. Hang-up and errors count as Ready for POLLIN (the read that
// follows tells what happened) and as Failed for POLLOUT. For the POSIX backends only.
PollOutcome PollFor(int fd, short events, const Deadline& deadline);

}  // namespace platform
