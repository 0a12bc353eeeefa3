/*
 * Sends the same echo on Windows through the ICMP helper. IcmpSendEcho sends one request with a
 * 32-byte payload and blocks until a reply comes or the timeout passes. The helper's handle is
 * held by a unique_ptr with IcmpCloser, so every return closes it. A timeout or an unreachable
 * host or network gives Unanswered, and any other error gives Failed.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

// The IP helper after the socket types,
#include <iphlpapi.h>

// and the ICMP calls after the IP helper.
#include <icmpapi.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/ping.h"
#include "platform/tcp_client.h"

namespace platform {
namespace {

constexpr std::size_t kPayloadSize = 32;

PingOutcome Failure(std::string error) { return {PingOutcome::Kind::Failed, {}, std::move(error)}; }

// A deleter that lets unique_ptr close the helper handle with IcmpCloseHandle.
struct IcmpCloser {
    void operator()(HANDLE handle) const { ::IcmpCloseHandle(handle); }
};

}  // namespace

PingOutcome Ping(const std::string& host, int timeoutMs)
{
    const auto address = ParseDottedAddress(host);
    if (!address) return Failure("\"" + host + "\" is not a dotted IPv4 address");
    if (!StartSocketLayer()) return Failure("the socket layer cannot be started");

    // The ICMP helper needs no privilege; it sends one echo and waits for its reply.
    const HANDLE opened = ::IcmpCreateFile();
    // IcmpCreateFile reports failure as INVALID_HANDLE_VALUE, not null.
    if (opened == INVALID_HANDLE_VALUE)
        return Failure("no ICMP handle: error " + std::to_string(::GetLastError()));
    const std::unique_ptr<void, IcmpCloser> icmp(opened);

    std::array<char, kPayloadSize> payload{};
    for (std::size_t i = 0; i < kPayloadSize; ++i) payload[i] = static_cast<char>('a' + i % 26);
    // Room for one ICMP_ECHO_REPLY, the 32 echoed bytes and 72 bytes more.
    std::vector<std::uint8_t> reply(sizeof(ICMP_ECHO_REPLY) + kPayloadSize + 8 + 64);
    // A timeout of zero or less becomes 1 ms.
    const DWORD limit = static_cast<DWORD>(timeoutMs < 1 ? 1 : timeoutMs);
    const DWORD count = ::IcmpSendEcho(opened, static_cast<IPAddr>(*address), payload.data(),
                                       static_cast<WORD>(payload.size()), nullptr, reply.data(),
                                       static_cast<DWORD>(reply.size()), limit);
    // A count of zero means no reply was stored, and GetLastError tells why.
    if (count == 0) {
        const DWORD error = ::GetLastError();
        if (error == IP_REQ_TIMED_OUT || error == IP_DEST_HOST_UNREACHABLE ||
            error == IP_DEST_NET_UNREACHABLE)
            return {PingOutcome::Kind::Unanswered, {}, {}};
        return Failure("cannot send the echo: error " + std::to_string(error));
    }
    const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    // Something came back but reported no success, so the echo counts as unanswered.
    if (echo->Status != IP_SUCCESS) return {PingOutcome::Kind::Unanswered, {}, {}};
    in_addr from{};
    // The replier's address, already in network order, as inet_ntop expects.
    from.s_addr = echo->Address;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from, text, sizeof text);
    return {PingOutcome::Kind::Replied, text, {}};
}

}  // namespace platform
