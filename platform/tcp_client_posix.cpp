#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_poll.h"
#include "platform/system_error_text.h"
#include "platform/tcp_client.h"

namespace platform {
namespace {

int FdOf(const OsHandle& socket) { return static_cast<int>(socket.Get()); }

}  // namespace

bool StartSocketLayer() { return true; }

bool IsDottedIpv4(const std::string& address)
{
    in_addr parsed{};
    return ::inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

std::optional<TcpClient> TcpClient::Connect(const std::string& address, std::uint16_t port, int timeoutMs,
                                            std::string* whyNot)
{
    const auto fail = [whyNot](std::string reason) -> std::optional<TcpClient> {
        if (whyNot) *whyNot = std::move(reason);
        return std::nullopt;
    };
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return fail(kNotDottedIpv4);

    Deadline deadline(timeoutMs);
    TcpClient client(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!client.socket_.Valid()) return fail(LastSystemErrorText());
    int one = 1;
    // Frames are small and waited for.
    ::setsockopt(FdOf(client.socket_), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    if (::connect(FdOf(client.socket_), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return client;
    if (errno != EINPROGRESS && errno != EINTR) return fail(LastSystemErrorText());
    const PollResult ready = PollFor(FdOf(client.socket_), POLLOUT, deadline);
    if (ready == PollResult::TimedOut) return fail(NoAnswerWithin(timeoutMs));
    // A failed wait leaves the reason in the socket's error, as a finished connect does.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(FdOf(client.socket_), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return fail(LastSystemErrorText());
    if (error != 0) return fail(SystemErrorText(error));
    if (ready != PollResult::Ready) return fail("the connection failed");
    return client;
}

std::size_t TcpClient::Write(std::span<const std::uint8_t> bytes, int timeoutMs)
{
    if (!IsOpen()) return 0;
    Deadline deadline(timeoutMs);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::send(FdOf(socket_), bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (PollFor(FdOf(socket_), POLLOUT, deadline) != PollResult::Ready) break;
    }
    return written;
}

bool TcpClient::WaitReadable(int timeoutMs)
{
    if (!IsOpen()) return false;
    return PollFor(FdOf(socket_), POLLIN, Deadline(timeoutMs)) == PollResult::Ready;
}

std::size_t TcpClient::Read(std::span<std::uint8_t> buffer, int timeoutMs)
{
    if (!IsOpen() || buffer.empty()) return 0;
    Deadline deadline(timeoutMs);
    for (;;) {
        ssize_t n = ::recv(FdOf(socket_), buffer.data(), buffer.size(), 0);
        if (n > 0) return static_cast<std::size_t>(n);
        if (n == 0) return 0;  // the peer closed
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
        if (PollFor(FdOf(socket_), POLLIN, deadline) != PollResult::Ready) return 0;
    }
}

void TcpClient::Shutdown()
{
    if (socket_.Valid() && !shut_) ::shutdown(FdOf(socket_), SHUT_RDWR);
    shut_ = true;
}

}  // namespace platform
