/*
 * Implements TcpClient's connect and shutdown on POSIX. Connect parses the dotted address and
 * creates a non-blocking, close-on-exec socket. It then starts connect and, while the connect is
 * in progress, polls for writability until the deadline. After that it reads the socket's pending
 * error to learn the outcome. Shutdown turns both directions off once and marks the client shut,
 * and StartSocketLayer has nothing to start.
 */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ipv4_text.h"
#include "platform/posix_poll.h"
#include "platform/system_error_text.h"
#include "platform/tcp_client.h"

namespace platform {
namespace {

// The constructor stores the descriptor as std::intptr_t, and POSIX calls take it back as an int.
int FdOf(const OsHandle& socket) { return static_cast<int>(socket.Get()); }

}  // namespace

bool StartSocketLayer() { return true; }

Result<TcpClient> TcpClient::Connect(const std::string& address, std::uint16_t port, int timeoutMs)
{
    const auto fail = [](std::string reason) { return Error{std::move(reason), 0}; };
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    const auto bytes = ParseDottedIpv4(address);
    if (!bytes) return fail(kNotDottedIpv4);
    std::memcpy(&peer.sin_addr, bytes->data(), bytes->size());

    // The deadline starts before the socket is made, so socket creation and the wait share the one
    // timeoutMs.
    Deadline deadline(timeoutMs);
    TcpClient client(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!client.socket_.Valid()) return LastSystemError();
    int one = 1;
    // Frames are small and waited for.
    ::setsockopt(FdOf(client.socket_), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    if (::connect(FdOf(client.socket_), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return client;
    // EINPROGRESS is the usual answer of a non-blocking connect, and EINTR also leaves the connect
    // going on, so both go on to wait for writability.
    if (errno != EINPROGRESS && errno != EINTR) return LastSystemError();
    const PollOutcome ready = PollFor(FdOf(client.socket_), POLLOUT, deadline);
    if (ready == PollOutcome::TimedOut) return fail(NoAnswerWithin(timeoutMs));
    // A failed wait leaves the reason in the socket's error, as a finished connect does.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(FdOf(client.socket_), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return LastSystemError();
    // SO_ERROR holds the reason of a refused or failed connect, such as ECONNREFUSED, which is
    // returned in the system's own words.
    if (error != 0) return SystemError(error);
    if (ready != PollOutcome::Ready) return fail("the connection failed");
    return client;
}

void TcpClient::Shutdown()
{
    // shut_ keeps a second call from shutting down again; on an invalid socket only the flag is
    // set.
    if (socket_.Valid() && !shut_) ::shutdown(FdOf(socket_), SHUT_RDWR);
    shut_ = true;
}

}  // namespace platform
