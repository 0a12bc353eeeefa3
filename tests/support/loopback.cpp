/*
 * Binds TCP sockets on the loopback address at a port the kernel picks, so a test can either
 * listen there or learn a port that refuses connections once the socket is closed again.
 */
#include "tests/support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace testsupport {
namespace {

// A socket bound to 127.0.0.1 at a free port, and that port; listening when backlog > 0.
LoopbackListener BindLoopback(int backlog)
{
    LoopbackListener bound{platform::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // If any step fails (socket, bind, listen or getsockname), the fd is left invalid and the port
    // stays 0.
    if (!bound.fd.Valid() || ::bind(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        (backlog > 0 && ::listen(bound.fd.Get(), backlog) != 0) ||
        ::getsockname(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        bound.fd.Reset();
        return bound;
    }
    bound.port = ntohs(address.sin_port);
    return bound;
}

}  // namespace

LoopbackListener ListenOnLoopback(int backlog) { return BindLoopback(backlog); }

// With backlog 0 the socket is only bound, and the temporary is destroyed here, which closes the
// socket so nothing listens on the returned port.
std::uint16_t ClosedLoopbackPort() { return BindLoopback(0).port; }

}  // namespace testsupport
