#include "sim/wire/tcp_listener.h"

#include "platform/ipv4_text.h"
#include "platform/stream_io.h"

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

std::vector<TcpListener> TcpListener::ListenRange(const std::string& host, std::uint16_t port,
                                                  std::size_t count, std::string& error)
{
    std::vector<TcpListener> listeners;
    listeners.reserve(count);
    if (port != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<TcpListener> next =
                i + port > 65535 ? std::nullopt : Listen(host, static_cast<std::uint16_t>(port + i), error);
            if (!next) {
                if (error.empty()) error = "no port beyond 65535";
                return {};
            }
            listeners.push_back(std::move(*next));
        }
        return listeners;
    }
    // The system hands out one free port at a time, with no way to ask for a run of
    // them: take the port it picks for the first sign and try the ports above it in
    // turn. When one of those is taken (or the run would pass 65535), let them all go
    // and ask again; the system's next pick lies elsewhere.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        listeners.clear();
        std::optional<TcpListener> first = Listen(host, 0, error);
        if (!first) return {};
        const std::size_t firstPort = first->Port();
        listeners.push_back(std::move(*first));
        if (firstPort + count - 1 > 65535) continue;
        for (std::size_t i = 1; i < count; ++i) {
            std::optional<TcpListener> next = Listen(host, static_cast<std::uint16_t>(firstPort + i), error);
            if (!next) break;
            listeners.push_back(std::move(*next));
        }
        if (listeners.size() == count) {
            error.clear();
            return listeners;
        }
    }
    error = "found no " + std::to_string(count) + " consecutive free ports on " + host + " in " +
            std::to_string(kAttempts) + " attempts";
    return {};
}

bool IsLoopbackAddress(const std::string& host)
{
    const auto bytes = platform::ParseDottedIpv4(host);
    return bytes && (*bytes)[0] == 127;
}

}  // namespace sim
