#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/deadline.h"
#include "platform/posix_poll.h"
#include "platform/serial_line.h"
#include "platform/serial_port.h"
#include "platform/system_error_text.h"

namespace platform {

namespace {

// How late a short sleep may end (the timer's slack and the wake-up).
constexpr auto kSleepOverrun = std::chrono::microseconds(100);

int FdOf(const OsHandle& handle) { return static_cast<int>(handle.Get()); }

std::optional<speed_t> SpeedFor(int rate)
{
    if (!LineFormatFor(rate)) return std::nullopt;
    switch (rate) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return std::nullopt;
    }
}

bool Configure(int fd, speed_t speed)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return false;  // not a terminal: no serial port
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // VMIN 1: with O_NONBLOCK an empty line then reads as EAGAIN (wait and poll);
    // with VMIN 0 it reads as 0, which ReadByte must take for a hang-up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    // Bytes left over from an earlier exchange must not be taken for this reply.
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

}  // namespace

Result<SerialPort> SerialPort::Open(const std::string& device, int baudRate)
{
    if (auto refused = OpenRefusal(device, baudRate)) return std::move(*refused);
    const auto speed = SpeedFor(baudRate);
    if (!speed)
        return Error{"the system offers no line speed of " + std::to_string(baudRate) + " bits per second",
                     0};
    // Non-blocking stays on: every wait is a poll with its own limit.
    SerialPort port(
        OsHandle(HandleKind::File, ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)));
    // errno still holds what open or the configuring call refused.
    if (!port.handle_.Valid() || !Configure(FdOf(port.handle_), *speed)) return LastSystemError();
    port.rate_ = baudRate;
    return port;
}

bool SerialPort::Write(std::span<const std::uint8_t> bytes)
{
    if (!handle_.Valid()) return false;
    // Ten bits a byte at the line's rate, twice over, plus a second: a port that takes
    // longer is stuck, and the caller hears of it instead of hanging.
    Deadline deadline(static_cast<int>(WriteBudgetMs(bytes.size(), rate_)));
    while (!bytes.empty()) {
        ssize_t n = ::write(FdOf(handle_), bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (PollFor(FdOf(handle_), POLLOUT, deadline) != PollOutcome::Ready) return false;
    }
    return true;
}

std::optional<std::uint8_t> SerialPort::ReadByte(int timeoutMs)
{
    if (!handle_.Valid()) return std::nullopt;
    // A failed write shows up as a missing reply, as it would on the line.
    SendQueued();
    if (next_ < received_.size()) return received_[next_++];
    constexpr std::size_t kReadChunk = 256;
    received_.resize(kReadChunk);
    next_ = 0;
    Deadline deadline(timeoutMs);
    bool waited = false;
    for (;;) {
        ssize_t n = ::read(FdOf(handle_), received_.data(), received_.size());
        if (n > 0) {
            received_.resize(static_cast<std::size_t>(n));
            return received_[next_++];
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // Non-blocking, so 0 is a hang-up, not "nothing yet".
            received_.clear();
            return std::nullopt;
        }
        if (errno == EINTR) continue;
        if (!waited && expected_ > 1) {
            // All but the last expected byte cross while we sleep, less what a sleep may
            // overrun; the poll takes the rest as it comes.
            waited = true;
            const auto burst = ByteTime(rate_) * static_cast<long long>(expected_ - 1) - kSleepOverrun;
            if (burst > std::chrono::nanoseconds::zero()) {
                std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(
                    burst, std::chrono::milliseconds(deadline.RemainingMs())));
                continue;
            }
        }
        if (PollFor(FdOf(handle_), POLLIN, deadline) != PollOutcome::Ready) {
            received_.clear();
            return std::nullopt;
        }
    }
}

void SerialPort::Flush()
{
    received_.clear();
    next_ = 0;
    expected_ = 0;
    if (handle_.Valid()) ::tcflush(FdOf(handle_), TCIOFLUSH);
}

}  // namespace platform
