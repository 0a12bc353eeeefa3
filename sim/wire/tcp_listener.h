#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os_handle.h"

namespace sim {

// A non-blocking listening TCP socket on one IPv4 address.
class TcpListener {
public:
    // Binds and listens; on failure returns nullopt and sets error.
    static std::optional<TcpListener> Listen(const std::string& host, std::uint16_t port, std::string& error);
    // Listens on `count` consecutive ports from `port` (port 0: on count consecutive
    // free ports); on failure returns none and sets error.
    static std::vector<TcpListener> ListenRange(const std::string& host, std::uint16_t port,
                                                std::size_t count, std::string& error);

    // What one Accept did.
    enum class AcceptStatus {
        Client,   // a connection, in `socket`
        None,     // no connection waits
        Refused,  // out of descriptors: the connection was taken with the spare one and closed
        Stalled,  // out of descriptors with no spare either: stop listening a while
    };
    struct Accepted {
        AcceptStatus status = AcceptStatus::None;
        platform::OsHandle socket;
    };
    // Takes the next waiting connection without blocking. A process out of
    // descriptors cannot take one, and the connection would wait and keep the
    // listener readable for ever; a spare descriptor, kept open for that, is given up
    // to take it and close it at once.
    Accepted Accept();

    const platform::OsHandle& Socket() const { return socket_; }
    const std::string& Host() const { return host_; }
    // The port actually bound (the free port chosen for port 0).
    std::uint16_t Port() const { return port_; }

private:
    TcpListener(platform::OsHandle socket, std::string host, std::uint16_t port);
    platform::OsHandle socket_;
    platform::OsHandle spare_;
    std::string host_;
    std::uint16_t port_ = 0;
};

// Whether a dotted IPv4 address lies in 127.0.0.0/8, where only this machine can reach it.
bool IsLoopbackAddress(const std::string& host);

}  // namespace sim
