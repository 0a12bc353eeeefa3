/*
 * Waits on one descriptor with poll, restarting after signals, and maps its revents to a
 * PollOutcome.
 */
#include "platform/posix_poll.h"

#include <poll.h>

#include <cerrno>

namespace platform {

PollOutcome PollFor(int fd, short events, const Deadline& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        // Each round asks only for the time left, so restarts never lengthen the wait.
        int n = ::poll(&entry, 1, deadline.RemainingMs());
        if (n < 0) {
            if (errno == EINTR) continue;
            return PollOutcome::Failed;
        }
        if (n == 0) return PollOutcome::TimedOut;
        // POLLNVAL means the descriptor is not open.
        if (entry.revents & POLLNVAL) return PollOutcome::Failed;
        if (entry.revents & events) return PollOutcome::Ready;
        if (entry.revents & (POLLHUP | POLLERR))
            return (events & POLLIN) ? PollOutcome::Ready : PollOutcome::Failed;
    }
}

}  // namespace platform
