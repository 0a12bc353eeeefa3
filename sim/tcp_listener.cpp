#include "sim/tcp_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace sim {
namespace {

platform::UniqueFd OpenSpare() { return platform::UniqueFd(open("/dev/null", O_RDONLY | O_CLOEXEC)); }

}  // namespace

TcpListener::TcpListener(platform::UniqueFd fd, std::string host, std::uint16_t port)
    : fd_(std::move(fd)), spare_(OpenSpare()), host_(std::move(host)), port_(port)
{
}

TcpListener::Accepted TcpListener::Accept()
{
    while (true) {
        const int fd = accept4(fd_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return {AcceptStatus::Client, platform::UniqueFd(fd)};
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {AcceptStatus::None, {}};
        if ((errno != EMFILE && errno != ENFILE) || !spare_.Valid()) return {AcceptStatus::Stalled, {}};
        spare_.Reset();
        const bool turnedAway =
            platform::UniqueFd(accept4(fd_.Get(), nullptr, nullptr, SOCK_CLOEXEC)).Valid();
        spare_ = OpenSpare();  // into the place the connection just left
        return {turnedAway ? AcceptStatus::Refused : AcceptStatus::Stalled, {}};
    }
}

std::optional<TcpListener> TcpListener::Listen(const std::string& host, std::uint16_t port,
                                               std::string& error)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        error = "not an IPv4 address: " + host;
        return std::nullopt;
    }
    platform::UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        error = std::string("socket: ") + std::strerror(errno);
        return std::nullopt;
    }
    const int on = 1;
    setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (listen(fd.Get(), SOMAXCONN) != 0) {
        error = std::string("listen: ") + std::strerror(errno);
        return std::nullopt;
    }
    socklen_t size = sizeof address;
    getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&address), &size);
    return TcpListener(std::move(fd), host, ntohs(address.sin_port));
}

bool IsLoopbackAddress(const std::string& host)
{
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace sim
