#pragma once

#include "platform/deadline.h"

namespace platform {

enum class PollResult { Ready, TimedOut, Failed };

// Waits until fd reports one of the events, or the deadline passes. Hang-up and
// errors count as Ready for POLLIN (the read that follows tells what happened) and
// as Failed for POLLOUT. For the POSIX backends only.
PollResult PollFor(int fd, short events, const Deadline& deadline);

}  // namespace platform
