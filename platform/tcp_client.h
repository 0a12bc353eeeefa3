#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/error.h"
#include "platform/os_handle.h"

namespace platform {

// One TCP connection over IPv4. Every blocking step takes a deadline in
// milliseconds and never blocks past it. Closed when the object goes away.
class TcpClient {
public:
    // Connects to a dotted IPv4 address. When the address is malformed, the
    // connection is refused or it is not made within timeoutMs, the reason: in the
    // system's words ("Connection refused") or in Connect's own (below).
    static Result<TcpClient> Connect(const std::string& address, std::uint16_t port, int timeoutMs);

    // Writes as much as possible before the deadline; returns the number written.
    std::size_t Write(std::span<const std::uint8_t> bytes, int timeoutMs);
    // True when data (or the peer's close) can be read within timeoutMs.
    bool WaitReadable(int timeoutMs);
    // One byte, or nullopt after the time-out, on the peer's close or an error.
    std::optional<std::uint8_t> ReadByte(int timeoutMs);
    // Up to buffer.size() bytes; 0 after the time-out, on close or an error.
    std::size_t Read(std::span<std::uint8_t> buffer, int timeoutMs);
    // Shuts both directions down: every later operation fails at once.
    void Shutdown();
    bool IsOpen() const { return socket_.Valid() && !shut_; }
    // Hands the connected socket over, non-blocking, to a poll loop (platform/stream_io.h);
    // the client holds nothing after.
    OsHandle TakeHandle() { return std::move(socket_); }

private:
    explicit TcpClient(std::intptr_t socket) : socket_(HandleKind::Socket, socket) {}
    OsHandle socket_;
    bool shut_ = false;
};

// The reasons Connect gives in its own words: the address is no dotted IPv4
// address, or the peer did not answer in time.
inline constexpr const char* kNotDottedIpv4 = "not a dotted IPv4 address";
std::string NoAnswerWithin(int timeoutMs);

// Starts the system's socket layer once for the process: Winsock on Windows,
// nothing to do on POSIX. False when it cannot be started.
bool StartSocketLayer();

// True for a dotted IPv4 address as ParseDottedIpv4 reads it (as inet_pton does).
bool IsDottedIpv4(const std::string& address);

}  // namespace platform
