#include "sim/wire/tcp_listener.h"

#include "platform/ipv4_text.h"
#include "platform/stream_io.h"
#include "platform/tcp_client.h"

namespace sim {

TcpListener::TcpListener(platform::OsHandle socket, std::string host, std::uint16_t port)
    : socket_(std::move(socket)), spare_(platform::OpenSpareHandle()), host_(std::move(host)), port_(port)
{
}

TcpListener::Accepted TcpListener::Accept()
{
    while (true) {
        platform::Accepted next = platform::AcceptConnection(socket_);
        if (next.status == platform::IoStatus::Done) return {AcceptStatus::Client, std::move(next.socket)};
        if (next.status == platform::IoStatus::Interrupted) continue;
        if (next.status == platform::IoStatus::WouldBlock) return {AcceptStatus::None, {}};
        if (!next.outOfHandles || !spare_.Valid()) return {AcceptStatus::Stalled, {}};
        spare_.Reset();
        const bool turnedAway = platform::AcceptConnection(socket_).status == platform::IoStatus::Done;
        spare_ = platform::OpenSpareHandle();  // into the place the connection just left
        return {turnedAway ? AcceptStatus::Refused : AcceptStatus::Stalled, {}};
    }
}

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
    if (!platform::IsDottedIpv4(host)) return false;
    const auto bytes = platform::ParseIpv4Loosely(host);
    return bytes && (*bytes)[0] == 127;
}

}  // namespace sim
