/*
 * Wraps platform::ListenTcp into a TcpListener that keeps the host and the port actually bound,
 * and tests whether a host is a loopback address.
 */
#include "sim/tcp_listener.h"

#include "platform/ipv4_text.h"
#include "platform/stream_io.h"
#include "platform/tcp_client.h"

namespace sim {

std::optional<TcpListener> TcpListener::Listen(const std::string& host, std::uint16_t port,
                                               std::string& error)
{
    std::uint16_t bound = 0;
    std::optional<platform::OsHandle> socket = platform::ListenTcp(host, port, bound, error);
    if (!socket) return std::nullopt;
    return TcpListener(std::move(*socket), host, bound);
}

bool IsLoopbackAddress(const std::string& host)
{
    // Text that is not dotted IPv4, such as a host name, is reported as not loopback.
    if (!platform::IsDottedIpv4(host)) return false;
    const auto bytes = platform::ParseIpv4Loosely(host);
    return bytes && (*bytes)[0] == 127;
}

}  // namespace sim
