#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/deadline.h"
#include "platform/os_handle.h"
#include "platform/poll_outcome.h"

namespace platform {

// Non-blocking reads and writes for a server's poll loop: on connected sockets and
// (POSIX only) on a pseudo-terminal's master side.
enum class IoStatus {
    Done,         // count bytes moved (0 on a read: the peer closed)
    WouldBlock,   // nothing can move now; wait for the handle
    Interrupted,  // a signal came in between; try again at once
    Failed,       // the handle is gone or broken
};
struct IoResult {
    IoStatus status = IoStatus::Failed;
    std::size_t count = 0;
};

IoResult SendSome(const OsHandle& socket, std::span<const std::uint8_t> bytes);
IoResult ReceiveSome(const OsHandle& socket, std::span<std::uint8_t> buffer);
IoResult WriteSome(const OsHandle& file, std::span<const std::uint8_t> bytes);
IoResult ReadSome(const OsHandle& file, std::span<std::uint8_t> buffer);

// What a poll waits for and what it found, as bits.
inline constexpr short kPollIn = 1;
inline constexpr short kPollOut = 2;
inline constexpr short kPollHangUp = 4;
inline constexpr short kPollError = 8;
inline constexpr short kPollInvalid = 16;

struct PollEntry {
    std::intptr_t handle = OsHandle::kNone;
    short events = 0;
    short revents = 0;
};

// Waits until one entry is ready or the deadline on the steady clock (none: for ever)
// has come, to the nanosecond where the system allows (Windows waits whole
// milliseconds, rounded up). The time left is read just before the wait, so a loop
// that wakes at points in time does not drift. error says why on Failed.
PollOutcome PollHandles(std::vector<PollEntry>& entries,
                        std::optional<std::chrono::steady_clock::time_point> deadline, std::string& error);

// Waits until one socket can be read (kPollIn: data, or the peer's close, or an
// error the read will report) or written (kPollOut), or the deadline passes. Ready,
// TimedOut or Failed; a signal only restarts the wait.
PollOutcome WaitForSocket(const OsHandle& socket, short events, const Deadline& deadline);

// A non-blocking TCP socket listening on a dotted IPv4 address; port 0 takes a
// free port. boundPort gets the port in use. nullopt and a message in error on failure.
std::optional<OsHandle> ListenTcp(const std::string& host, std::uint16_t port, std::uint16_t& boundPort,
                                  std::string& error);

// One waiting connection of a listening socket, made non-blocking. WouldBlock when
// none waits, Interrupted when the next may be tried at once, Failed (the system
// refused one) with the reason in error; outOfHandles when that reason is that the
// process or the system has no descriptor or socket left.
struct Accepted {
    IoStatus status = IoStatus::Failed;
    OsHandle socket;
    std::string error;
    bool outOfHandles = false;
};
Accepted AcceptConnection(const OsHandle& listener);

// A handle kept in reserve by a server: given up when the process runs out of
// descriptors, so that one waiting connection can be taken and closed. On POSIX a
// descriptor on /dev/null; none on Windows, where sockets are not counted among
// file handles and giving one up frees nothing.
OsHandle OpenSpareHandle();

// Lets a socket that listens already (one another library opened with a short
// queue) keep as many waiting connections as the system allows, so a burst of
// clients is not held back by dropped connection requests. False when it cannot.
bool WidenListenQueue(std::intptr_t listeningSocket);

// How many descriptors the process may hold (its soft limit), so a server can keep
// some in reserve; nullopt where handles are not counted that way (Windows) or the
// limit is unlimited.
std::optional<std::size_t> HandleLimit();

// The request to stop the process as a handle a poll loop watches: on POSIX
// SIGTERM and SIGINT through a signalfd (and a client that hangs up mid-reply no
// longer raises SIGPIPE). On Windows Ctrl+C ends a console program the system's
// way, and the handle never becomes ready.
std::optional<OsHandle> StopRequests(std::string& error);

}  // namespace platform
