#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "platform/deadline.h"
#include "platform/system_error_text.h"
#include "platform/tcp_client.h"

namespace platform {
namespace {

SOCKET SocketOf(const OsHandle& socket) { return static_cast<SOCKET>(socket.Get()); }

bool WouldBlock() { return ::WSAGetLastError() == WSAEWOULDBLOCK; }

enum class Wait { Ready, TimedOut, Failed };

// Waits until the socket can be read (or was closed) or written, or the deadline
// passes. select() rather than WSAPoll: older Windows never reports a refused
// connect through WSAPoll.
Wait WaitFor(SOCKET socket, bool forWrite, const Deadline& deadline)
{
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    const int ms = deadline.RemainingMs();
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    const int n = ::select(0, forWrite ? nullptr : &ready, forWrite ? &ready : nullptr, &failed, &limit);
    if (n < 0) return Wait::Failed;
    if (n == 0) return Wait::TimedOut;
    if (FD_ISSET(socket, &ready)) return Wait::Ready;
    return forWrite ? Wait::Failed : Wait::Ready;  // a read reports what went wrong
}

}  // namespace

bool StartSocketLayer()
{
    // Once per process; Winsock counts its users, and this one stays until the end.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

bool IsDottedIpv4(const std::string& address)
{
    in_addr parsed{};
    return StartSocketLayer() && ::inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

std::optional<TcpClient> TcpClient::Connect(const std::string& address, std::uint16_t port, int timeoutMs,
                                            std::string* whyNot)
{
    const auto fail = [whyNot](std::string reason) -> std::optional<TcpClient> {
        if (whyNot) *whyNot = std::move(reason);
        return std::nullopt;
    };
    if (!StartSocketLayer()) return fail("the socket layer cannot be started");
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return fail(kNotDottedIpv4);

    Deadline deadline(timeoutMs);
    TcpClient client(static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
    if (!client.socket_.Valid()) return fail(LastSystemErrorText());
    const SOCKET socket = SocketOf(client.socket_);
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) return fail(LastSystemErrorText());
    BOOL one = TRUE;
    // Frames are small and waited for.
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);

    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return client;
    if (!WouldBlock()) return fail(LastSystemErrorText());
    const Wait ready = WaitFor(socket, true, deadline);
    if (ready == Wait::TimedOut) return fail(NoAnswerWithin(timeoutMs));
    // A refused connect is reported in the socket's error.
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return fail(LastSystemErrorText());
    if (error != 0) return fail(SystemErrorText(error));
    if (ready != Wait::Ready) return fail("the connection failed");
    return client;
}

std::size_t TcpClient::Write(std::span<const std::uint8_t> bytes, int timeoutMs)
{
    if (!IsOpen()) return 0;
    Deadline deadline(timeoutMs);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        const int n =
            ::send(SocketOf(socket_), reinterpret_cast<const char*>(bytes.data() + written), chunk, 0);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && !WouldBlock()) break;
        if (WaitFor(SocketOf(socket_), true, deadline) != Wait::Ready) break;
    }
    return written;
}

bool TcpClient::WaitReadable(int timeoutMs)
{
    if (!IsOpen()) return false;
    return WaitFor(SocketOf(socket_), false, Deadline(timeoutMs)) == Wait::Ready;
}

std::size_t TcpClient::Read(std::span<std::uint8_t> buffer, int timeoutMs)
{
    if (!IsOpen() || buffer.empty()) return 0;
    Deadline deadline(timeoutMs);
    const int room = static_cast<int>(std::min<std::size_t>(buffer.size(), 1 << 20));
    for (;;) {
        const int n = ::recv(SocketOf(socket_), reinterpret_cast<char*>(buffer.data()), room, 0);
        if (n > 0) return static_cast<std::size_t>(n);
        if (n == 0) return 0;  // the peer closed
        if (!WouldBlock()) return 0;
        if (WaitFor(SocketOf(socket_), false, deadline) != Wait::Ready) return 0;
    }
}

void TcpClient::Shutdown()
{
    if (socket_.Valid() && !shut_) ::shutdown(SocketOf(socket_), SD_BOTH);
    shut_ = true;
}

}  // namespace platform
