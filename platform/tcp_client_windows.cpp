/*
 * Implements TcpClient's connect and shutdown on Winsock. StartSocketLayer runs WSAStartup once
 * per process, and Connect calls it before anything else. Connect then parses the address, makes a
 * socket, switches it to non-blocking with ioctlsocket and starts the connect. A WSAEWOULDBLOCK
 * answer means the connect is under way, so Connect waits with WaitForSocket for writability until
 * the deadline and reads SO_ERROR for the outcome. Shutdown closes both directions once and marks
 * the client shut.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "platform/deadline.h"
#include "platform/ipv4_text.h"
#include "platform/stream_io.h"
#include "platform/system_error_text.h"
#include "platform/tcp_client.h"

namespace platform {
namespace {

SOCKET SocketOf(const OsHandle& socket) { return static_cast<SOCKET>(socket.Get()); }

// Winsock reports a non-blocking connect that is still in progress as WSAEWOULDBLOCK, where POSIX
// gives EINPROGRESS.
bool WouldBlock() { return ::WSAGetLastError() == WSAEWOULDBLOCK; }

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

Result<TcpClient> TcpClient::Connect(const std::string& address, std::uint16_t port, int timeoutMs)
{
    const auto fail = [](std::string reason) { return Error{std::move(reason), 0}; };
    if (!StartSocketLayer()) return fail("the socket layer cannot be started");
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    const auto bytes = ParseDottedIpv4(address);
    if (!bytes) return fail(kNotDottedIpv4);
    std::memcpy(&peer.sin_addr, bytes->data(), bytes->size());

    Deadline deadline(timeoutMs);
    // Winsock sockets start out blocking, so the switch to non-blocking below must come before
    // connect for the deadline to hold.
    TcpClient client(static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
    if (!client.socket_.Valid()) return LastSystemError();
    const SOCKET socket = SocketOf(client.socket_);
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) return LastSystemError();
    BOOL one = TRUE;
    // Frames are small and waited for.
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);

    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return client;
    if (!WouldBlock()) return LastSystemError();
    const PollOutcome ready = WaitForSocket(client.socket_, kPollOut, deadline);
    // The time-out reason names timeoutMs as it was passed, not the time left when the wait ended.
    if (ready == PollOutcome::TimedOut) return fail(NoAnswerWithin(timeoutMs));
    // A refused connect is reported in the socket's error.
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return LastSystemError();
    if (error != 0) return SystemError(error);
    // When SO_ERROR holds no error but the wait ended other than ready, the reason is Connect's
    // own fixed text.
    if (ready != PollOutcome::Ready) return fail("the connection failed");
    return client;
}

void TcpClient::Shutdown()
{
    if (socket_.Valid() && !shut_) ::shutdown(SocketOf(socket_), SD_BOTH);
    shut_ = true;
}

}  // namespace platform
