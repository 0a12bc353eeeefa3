/*
 * Replays a list of request frames to a serial device, raw, and times them, with nothing else
 * between the frames. ReplayBare opens the device once, puts it in raw mode and flushes it. It
 * then writes each request whole with WriteAll and waits in ReadToClosingMarker for its reply's
 * second 7E. Each request gets its own deadline, and the first write or read that fails ends the
 * run. The elapsed seconds, the count of answered requests and whether all were answered make up
 * the BareRun.
 */
#include "bare_replayer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <span>

#include "platform/unique_fd.h"

namespace benchsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Loops because a write may take only part of the span. EINTR is retried, and a zero or failed
// write gives false.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Bytes before the reply's start marker are skipped: the 00 after the previous
// reply's closing 7E may still wait there.
bool ReadToClosingMarker(int fd, Clock::time_point deadline)
{
    // started is set by the reply's first 7E; the next 7E, in this read or a later one, ends the
    // reply.
    bool started = false;
    std::uint8_t buffer[4096];
    for (;;) {
        // Rounded up, so 0.4 ms left waits 1 ms instead of polling with 0; nothing left means the
        // deadline has passed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read of 0, the other end closed, ends the wait as a failure.
        if (n <= 0) return false;
        for (ssize_t k = 0; k < n; ++k) {
            if (buffer[k] != 0x7E) continue;
            if (started) return true;
            started = true;
        }
    }
}

}  // namespace

BareRun ReplayBare(const std::string& device, const std::vector<std::vector<std::uint8_t>>& requests,
                   int timeoutMs)
{
    BareRun run;
    // O_NOCTTY keeps the device from becoming this process's controlling terminal.
    const platform::UniqueFd line(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!line.Valid()) return run;
    termios settings{};
    if (::tcgetattr(line.Get(), &settings) != 0) return run;
    ::cfmakeraw(&settings);
    if (::tcsetattr(line.Get(), TCSANOW, &settings) != 0) return run;
    ::tcflush(line.Get(), TCIOFLUSH);

    const auto start = Clock::now();
    for (const std::vector<std::uint8_t>& request : requests) {
        if (!WriteAll(line.Get(), request)) break;
        // The timeout starts again after each write, so a slow reply is measured against its own
        // deadline.
        if (!ReadToClosingMarker(line.Get(), Clock::now() + std::chrono::milliseconds(timeoutMs))) break;
        ++run.answered;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // An empty request list counts as complete with 0 answered.
    run.complete = run.answered == requests.size();
    return run;
}

}  // namespace benchsupport
