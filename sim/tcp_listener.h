#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os_handle.h"

namespace sim {

// A non-blocking listening TCP socket on one IPv4 address.
class TcpListener {
public:
    // Binds and listens; on failure returns nullopt and sets error.
    static std::optional<TcpListener> Listen(const std::string& host, std::uint16_t port, std::string& error);

    const platform::OsHandle& Socket() const { return socket_; }
    const std::string& Host() const { return host_; }
    // The port actually bound (the free port chosen for port 0).
    std::uint16_t Port() const { return port_; }

private:
    TcpListener(platform::OsHandle socket, std::string host, std::uint16_t port)
        : socket_(std::move(socket)), host_(std::move(host)), port_(port)
    {
    }
    platform::OsHandle socket_;
    std::string host_;
    std::uint16_t port_ = 0;
};

// Whether a dotted IPv4 address lies in 127.0.0.0/8, where only this machine can reach it.
bool IsLoopbackAddress(const std::string& host);

}  // namespace sim
