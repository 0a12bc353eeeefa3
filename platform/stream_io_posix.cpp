/*
 * Implements the non-blocking I/O of stream_io.h on POSIX with send, recv, read, write, ppoll and
 * accept4. Every transfer goes through Outcome, which turns a byte count or errno into an
 * IoStatus. The poll calls translate between kPoll bits and the system's POLL flags in both
 * directions. Sockets are created non-blocking and close-on-exec. StopRequests turns SIGTERM and
 * SIGINT into a descriptor a poll loop reads next to its sockets.
 */
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ipv4_text.h"
#include "platform/posix_poll.h"
#include "platform/stream_io.h"

namespace platform {
namespace {

int FdOf(const OsHandle& handle) { return static_cast<int>(handle.Get()); }

IoResult Outcome(ssize_t n)
{
    // errno is looked at only on a negative result, straight after the call that set it; a read of
    // 0 stays Done, meaning the peer closed.
    if (n >= 0) return {IoStatus::Done, static_cast<std::size_t>(n)};
    if (errno == EINTR) return {IoStatus::Interrupted, 0};
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoStatus::WouldBlock, 0};
    return {IoStatus::Failed, 0};
}

short ToPoll(short events)
{
    // Only in and out are asked for: poll reports hang-up, error and invalid unasked, and FromPoll
    // passes them back.
    return static_cast<short>(((events & kPollIn) ? POLLIN : 0) | ((events & kPollOut) ? POLLOUT : 0));
}

short FromPoll(short revents)
{
    short bits = 0;
    if (revents & POLLIN) bits |= kPollIn;
    if (revents & POLLOUT) bits |= kPollOut;
    if (revents & POLLHUP) bits |= kPollHangUp;
    if (revents & POLLERR) bits |= kPollError;
    if (revents & POLLNVAL) bits |= kPollInvalid;
    return bits;
}

}  // namespace

IoResult SendSome(const OsHandle& socket, std::span<const std::uint8_t> bytes)
{
    // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE, and MSG_DONTWAIT makes this
    // one call non-blocking whatever the socket's mode.
    return Outcome(::send(FdOf(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
}

IoResult ReceiveSome(const OsHandle& socket, std::span<std::uint8_t> buffer)
{
    return Outcome(::recv(FdOf(socket), buffer.data(), buffer.size(), MSG_DONTWAIT));
}

IoResult WriteSome(const OsHandle& file, std::span<const std::uint8_t> bytes)
{
    // Unlike SendSome, no flag is passed, so whether this waits depends on the descriptor's own
    // mode.
    return Outcome(::write(FdOf(file), bytes.data(), bytes.size()));
}

IoResult ReadSome(const OsHandle& file, std::span<std::uint8_t> buffer)
{
    return Outcome(::read(FdOf(file), buffer.data(), buffer.size()));
}

PollOutcome PollHandles(std::vector<PollEntry>& entries,
                        std::optional<std::chrono::steady_clock::time_point> deadline, std::string& error)
{
    std::vector<pollfd> fds;
    fds.reserve(entries.size());
    for (const PollEntry& entry : entries)
        fds.push_back({static_cast<int>(entry.handle), ToPoll(entry.events), 0});
    timespec timeout{};
    const timespec* timeoutAt = nullptr;
    if (deadline) {
        // The time left is rounded up and never negative: 1.5 s left gives tv_sec 1 and tv_nsec
        // 500000000, and a deadline already past gives 0, a poll that returns at once.
        const long long left = std::max<long long>(
            std::chrono::ceil<std::chrono::nanoseconds>(*deadline - std::chrono::steady_clock::now()).count(),
            0);
        timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
        timeoutAt = &timeout;
    }
    const int n = ::ppoll(fds.data(), fds.size(), timeoutAt, nullptr);
    if (n < 0) {
        if (errno == EINTR) return PollOutcome::Interrupted;
        error = std::string("poll: ") + std::strerror(errno);
        return PollOutcome::Failed;
    }
    // revents are written back only after a completed poll; on Interrupted or Failed the entries
    // keep what they held.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].revents = FromPoll(fds[i].revents);
    return n == 0 ? PollOutcome::TimedOut : PollOutcome::Ready;
}

PollOutcome WaitForSocket(const OsHandle& socket, short events, const Deadline& deadline)
{
    return PollFor(FdOf(socket), ToPoll(events), deadline);
}

std::optional<OsHandle> ListenTcp(const std::string& host, std::uint16_t port, std::uint16_t& boundPort,
                                  std::string& error)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const auto bytes = ParseDottedIpv4(host);
    if (!bytes) {
        error = "not an IPv4 address: " + host;
        return std::nullopt;
    }
    std::memcpy(&address.sin_addr, bytes->data(), bytes->size());
    OsHandle fd(HandleKind::Socket, ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        error = std::string("socket: ") + std::strerror(errno);
        return std::nullopt;
    }
    const int on = 1;
    ::setsockopt(FdOf(fd), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(FdOf(fd), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::listen(FdOf(fd), SOMAXCONN) != 0) {
        error = std::string("listen: ") + std::strerror(errno);
        return std::nullopt;
    }
    socklen_t size = sizeof address;
    ::getsockname(FdOf(fd), reinterpret_cast<sockaddr*>(&address), &size);
    boundPort = ntohs(address.sin_port);
    return fd;
}

Accepted AcceptConnection(const OsHandle& listener)
{
    const int fd = ::accept4(FdOf(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) return {IoStatus::Done, OsHandle(HandleKind::Socket, fd), {}};
    // ECONNABORTED means a client gave up before it was taken, so the next waiting one can be
    // tried at once.
    if (errno == EINTR || errno == ECONNABORTED) return {IoStatus::Interrupted, {}, {}};
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoStatus::WouldBlock, {}, {}};
    // EMFILE is the process's descriptor limit and ENFILE the system's.
    return {IoStatus::Failed, {}, std::strerror(errno), errno == EMFILE || errno == ENFILE};
}

OsHandle OpenSpareHandle() { return OsHandle(HandleKind::File, ::open("/dev/null", O_RDONLY | O_CLOEXEC)); }

bool WidenListenQueue(std::intptr_t listeningSocket)
{
    // listen on a socket that already listens sets its queue length anew.
    return ::listen(static_cast<int>(listeningSocket), SOMAXCONN) == 0;
}

std::optional<std::size_t> HandleLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::optional<OsHandle> StopRequests(std::string& error)
{
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    ::sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    OsHandle fd(HandleKind::File, ::signalfd(-1, &stopSignals, SFD_CLOEXEC));
    if (!fd.Valid()) {
        error = std::string("signalfd: ") + std::strerror(errno);
        return std::nullopt;
    }
    return fd;
}

}  // namespace platform
