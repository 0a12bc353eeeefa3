/*
 * Implements stream_io.h on Windows with Winsock: send and recv on non-blocking sockets, WSAPoll
 * for PollHandles and select for WaitForSocket. ListenTcp and AcceptConnection switch their
 * sockets to non-blocking with ioctlsocket. Outcome and Reason read WSAGetLastError to turn a
 * failed call into an IoStatus or a message.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

#include "platform/ipv4_text.h"
#include "platform/stream_io.h"
#include "platform/system_error_text.h"
#include "platform/tcp_client.h"

namespace platform {
namespace {

SOCKET SocketOf(const OsHandle& handle) { return static_cast<SOCKET>(handle.Get()); }

// The code is read before any text is made, which could set another.
std::string Reason(const char* what)
{
    const int code = ::WSAGetLastError();
    return std::string(what) + ": " + SystemErrorText(code);
}

IoResult Outcome(int n)
{
    // As on POSIX, the error code is read only for a negative result, and a count of 0 from recv
    // stays Done for a closed peer.
    if (n >= 0) return {IoStatus::Done, static_cast<std::size_t>(n)};
    const int error = ::WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return {IoStatus::WouldBlock, 0};
    if (error == WSAEINTR) return {IoStatus::Interrupted, 0};
    return {IoStatus::Failed, 0};
}

// send and recv take an int length, so each call moves at most 1 MiB: a 3 MiB span goes out over
// several calls, each Done with the part it took.
int Chunk(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, 1 << 20)); }

bool MakeNonBlocking(SOCKET socket)
{
    u_long on = 1;
    return ::ioctlsocket(socket, FIONBIO, &on) == 0;
}

}  // namespace

IoResult SendSome(const OsHandle& socket, std::span<const std::uint8_t> bytes)
{
    return Outcome(
        ::send(SocketOf(socket), reinterpret_cast<const char*>(bytes.data()), Chunk(bytes.size()), 0));
}

IoResult ReceiveSome(const OsHandle& socket, std::span<std::uint8_t> buffer)
{
    return Outcome(::recv(SocketOf(socket), reinterpret_cast<char*>(buffer.data()), Chunk(buffer.size()), 0));
}

// Windows offers no pseudo-terminal to serve, so these never get a handle.
IoResult WriteSome(const OsHandle&, std::span<const std::uint8_t>) { return {IoStatus::Failed, 0}; }
IoResult ReadSome(const OsHandle&, std::span<std::uint8_t>) { return {IoStatus::Failed, 0}; }

PollOutcome PollHandles(std::vector<PollEntry>& entries,
                        std::optional<std::chrono::steady_clock::time_point> deadline, std::string& error)
{
    std::vector<WSAPOLLFD> fds;
    fds.reserve(entries.size());
    for (const PollEntry& entry : entries) {
        // Only the normal-data flags are asked for; when results are mapped back, POLLRDBAND also
        // counts as readable.
        const short events = static_cast<short>(((entry.events & kPollIn) ? POLLRDNORM : 0) |
                                                ((entry.events & kPollOut) ? POLLWRNORM : 0));
        fds.push_back({static_cast<SOCKET>(entry.handle), events, 0});
    }
    int timeoutMs = -1;
    // The wait is rounded up to whole milliseconds and held between 0 and 60 s. For example, 1.2
    // ms left waits 2 ms, and a deadline two minutes off comes back TimedOut after 60 s; with no
    // deadline, -1 waits without limit.
    if (deadline)
        timeoutMs = static_cast<int>(std::clamp<long long>(
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now())
                .count(),
            0, 60'000));
    const int n = ::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeoutMs);
    if (n < 0) {
        if (::WSAGetLastError() == WSAEINTR) return PollOutcome::Interrupted;
        error = Reason("poll");
        return PollOutcome::Failed;
    }
    // Hang-up, error and invalid come back without being asked for, as on POSIX.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const short found = fds[i].revents;
        short bits = 0;
        if (found & (POLLRDNORM | POLLRDBAND)) bits |= kPollIn;
        if (found & POLLWRNORM) bits |= kPollOut;
        if (found & POLLHUP) bits |= kPollHangUp;
        if (found & POLLERR) bits |= kPollError;
        if (found & POLLNVAL) bits |= kPollInvalid;
        entries[i].revents = bits;
    }
    return n == 0 ? PollOutcome::TimedOut : PollOutcome::Ready;
}

// select() rather than WSAPoll: older Windows never reports a refused connect
// through WSAPoll.
PollOutcome WaitForSocket(const OsHandle& socket, short events, const Deadline& deadline)
{
    const bool forWrite = (events & kPollOut) != 0;
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    // The socket goes in both sets, because the exception set is where select reports a
    // non-blocking connect that was refused.
    FD_SET(SocketOf(socket), &ready);
    FD_SET(SocketOf(socket), &failed);
    const int ms = deadline.RemainingMs();
    // For example, 2500 ms left gives a timeval of 2 s and 500000 µs.
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    // Winsock ignores the first argument of select, so 0 serves.
    const int n = ::select(0, forWrite ? nullptr : &ready, forWrite ? &ready : nullptr, &failed, &limit);
    if (n < 0) return PollOutcome::Failed;
    if (n == 0) return PollOutcome::TimedOut;
    if (FD_ISSET(SocketOf(socket), &ready)) return PollOutcome::Ready;
    // This line is reached only when the socket is in the exception set alone.
    return forWrite ? PollOutcome::Failed : PollOutcome::Ready;  // a read reports what went wrong
}

std::optional<OsHandle> ListenTcp(const std::string& host, std::uint16_t port, std::uint16_t& boundPort,
                                  std::string& error)
{
    if (!StartSocketLayer()) {
        error = "the socket layer cannot be started";
        return std::nullopt;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const auto bytes = ParseDottedIpv4(host);
    if (!bytes) {
        error = "not an IPv4 address: " + host;
        return std::nullopt;
    }
    std::memcpy(&address.sin_addr, bytes->data(), bytes->size());
    OsHandle socket(HandleKind::Socket,
                    static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
    if (!socket.Valid()) {
        error = Reason("socket");
        return std::nullopt;
    }
    // Without SO_REUSEADDR (which on Windows would let another program take the
    // port too), but exclusively, so no other program can take it over.
    const BOOL on = TRUE;
    ::setsockopt(SocketOf(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
                 sizeof on);
    if (::bind(SocketOf(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The code is kept before SystemErrorText or the string building could replace it.
        const int code = ::WSAGetLastError();
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + SystemErrorText(code);
        return std::nullopt;
    }
    // socket() here takes no non-blocking flag, so the mode is set after listen; either failure is
    // reported under "listen".
    if (::listen(SocketOf(socket), SOMAXCONN) != 0 || !MakeNonBlocking(SocketOf(socket))) {
        error = Reason("listen");
        return std::nullopt;
    }
    int size = sizeof address;
    ::getsockname(SocketOf(socket), reinterpret_cast<sockaddr*>(&address), &size);
    boundPort = ntohs(address.sin_port);
    return socket;
}

Accepted AcceptConnection(const OsHandle& listener)
{
    const SOCKET socket = ::accept(SocketOf(listener), nullptr, nullptr);
    if (socket == INVALID_SOCKET) {
        const int error = ::WSAGetLastError();
        if (error == WSAEWOULDBLOCK) return {IoStatus::WouldBlock, {}, {}};
        // WSAECONNRESET means the client dropped before it was taken, so the next one can be tried
        // at once.
        if (error == WSAEINTR || error == WSAECONNRESET) return {IoStatus::Interrupted, {}, {}};
        return {IoStatus::Failed,
                {},
                "accept: " + SystemErrorText(error),
                error == WSAEMFILE || error == WSAENOBUFS};
    }
    OsHandle accepted(HandleKind::Socket, static_cast<std::intptr_t>(socket));
    // If the mode cannot be set, this connection is not returned, and Interrupted lets the caller
    // try the next one at once.
    if (!MakeNonBlocking(socket)) return {IoStatus::Interrupted, {}, {}};
    BOOL one = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    return {IoStatus::Done, std::move(accepted), {}};
}

OsHandle OpenSpareHandle() { return {}; }

bool WidenListenQueue(std::intptr_t listeningSocket)
{
    // As on POSIX, a second listen call sets the queue length of a socket that already listens.
    return ::listen(static_cast<SOCKET>(listeningSocket), SOMAXCONN) == 0;
}

std::optional<std::size_t> HandleLimit() { return std::nullopt; }

std::optional<OsHandle> StopRequests(std::string& error)
{
    if (!StartSocketLayer()) {
        error = "the socket layer cannot be started";
        return std::nullopt;
    }
    // A datagram socket on loopback that nobody sends to: the poll loop may watch it
    // like the POSIX signal descriptor, and it never wakes it.
    OsHandle socket(HandleKind::Socket,
                    static_cast<std::intptr_t>(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 in the address lets the system pick a free loopback port.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!socket.Valid() ||
        ::bind(SocketOf(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = Reason("stop socket");
        return std::nullopt;
    }
    return socket;
}

}  // namespace platform
