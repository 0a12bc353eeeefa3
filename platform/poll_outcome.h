#pragma once

namespace platform {

// What a wait on handles found, whichever system call waited.
enum class PollOutcome {
    Ready,        // a handle is ready (or reports what went wrong on the read that follows)
    TimedOut,     // the deadline came first
    Interrupted,  // a signal came in between; wait again
    Failed,       // the wait itself failed or the handle is broken
};

}  // namespace platform
