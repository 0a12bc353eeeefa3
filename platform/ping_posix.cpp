/*
 * Sends one ICMP echo request to a dotted IPv4 address and waits, until a timeout, for the reply
 * that matches it. It first tries an ICMP datagram socket and falls back to a raw socket. It
 * builds the request by hand, with a random identifier and sequence, a fixed payload and an
 * Internet checksum. Every wait for a reply uses the same Deadline, so stray or foreign messages
 * never lengthen the total wait. The outcome is Replied with the replying address, Unanswered when
 * time runs out or the receive reports an error, or Failed with a reason.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/ping.h"
#include "platform/posix_poll.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

constexpr std::size_t kPayloadSize = 32;

// Sums the data as big-endian 16-bit words, folds the carries back into the low 16 bits and
// complements the result: the words 0x0800 and 0x0001 sum to 0x0801, which gives 0xF7FE.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// A Failed outcome carries the reason and no address.
PingOutcome Failure(std::string error) { return {PingOutcome::Kind::Failed, {}, std::move(error)}; }

}  // namespace

// The host must already be a dotted address; no name is looked up.
PingOutcome Ping(const std::string& host, int timeoutMs)
{
    const auto address = ParseDottedAddress(host);
    if (!address) return Failure("\"" + host + "\" is not a dotted IPv4 address");

    // The datagram socket needs no privilege where ping_group_range admits the user;
    // the kernel then sets the identifier and hands over only our replies, without
    // their IP header. A raw socket sees every ICMP message, so it checks the identifier.
    bool raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        // Kept because the second socket call overwrites errno, and the message reports both
        // reasons.
        const int datagramError = errno;
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            return Failure(std::string("no ICMP socket: ") + std::strerror(datagramError) +
                           "; raw socket: " + std::strerror(errno));
        }
        raw = true;
    }
    const UniqueFd socket(fd);

    std::random_device random;
    // Random values make it unlikely that a reply to an earlier run or to another program matches
    // this request.
    const auto identifier = static_cast<std::uint16_t>(random());
    const auto sequence = static_cast<std::uint16_t>(random());
    // Eight header bytes (type, code, checksum, identifier, sequence), then the payload; code and
    // checksum start at zero.
    std::array<std::uint8_t, 8 + kPayloadSize> request{};
    request[0] = ICMP_ECHO;
    request[4] = static_cast<std::uint8_t>(identifier >> 8);
    request[5] = static_cast<std::uint8_t>(identifier);
    request[6] = static_cast<std::uint8_t>(sequence >> 8);
    request[7] = static_cast<std::uint8_t>(sequence);
    // The letters a to z, then a to f, fill the 32 bytes; the reply must echo them exactly.
    for (std::size_t i = 0; i < kPayloadSize; ++i) request[8 + i] = static_cast<std::uint8_t>('a' + i % 26);
    // The checksum is taken while its own field is still zero, then stored big-endian in bytes 2
    // and 3.
    const std::uint16_t check = InternetChecksum(request.data(), request.size());
    request[2] = static_cast<std::uint8_t>(check >> 8);
    request[3] = static_cast<std::uint8_t>(check);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    // ParseDottedAddress already gives network byte order, so the value goes in unchanged.
    target.sin_addr.s_addr = *address;
    // Starts before the send, so the timeout covers the whole exchange and every pass of the loop
    // below.
    const Deadline deadline(timeoutMs);
    if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) != static_cast<ssize_t>(request.size())) {
        return Failure(std::string("cannot send the echo: ") + std::strerror(errno));
    }

    // Room for a full 1500-byte packet, including the IP header that a raw socket delivers.
    std::array<std::uint8_t, 1500> reply{};
    for (;;) {
        const PollOutcome ready = PollFor(fd, POLLIN, deadline);
        if (ready == PollOutcome::TimedOut) return {PingOutcome::Kind::Unanswered, {}, {}};
        if (ready == PollOutcome::Failed)
            return Failure(std::string("waiting for the reply: ") + std::strerror(errno));
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        // MSG_DONTWAIT stops the read from blocking if the ready datagram is already gone; EAGAIN
        // then returns to the poll.
        const ssize_t got = ::recvfrom(fd, reply.data(), reply.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            // An ICMP error came back (host or network unreachable): the echo went
            // out, and no reply will come.
            return {PingOutcome::Kind::Unanswered, {}, std::strerror(errno)};
        }
        std::size_t at = 0;
        if (raw) {
            if (got < 1) continue;
            // The low nibble of the first byte counts 32-bit words, so 0x45 puts the ICMP message
            // at byte 20.
            at = static_cast<std::size_t>(reply[0] & 0x0F) * 4;  // past the IP header
        }
        // A message shorter than the request cannot echo it, so it is skipped.
        if (static_cast<std::size_t>(got) < at + request.size()) continue;
        const std::uint8_t* icmp = reply.data() + at;
        // The identifier is compared only on a raw socket, because a datagram socket has the
        // kernel set it.
        const bool ours = icmp[0] == ICMP_ECHOREPLY && icmp[6] == request[6] && icmp[7] == request[7] &&
                          (!raw || (icmp[4] == request[4] && icmp[5] == request[5])) &&
                          std::memcmp(icmp + 8, request.data() + 8, kPayloadSize) == 0;
        if (!ours) continue;
        // Zeroed so the text stays empty if inet_ntop fails.
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        return {PingOutcome::Kind::Replied, text, {}};
    }
}

}  // namespace platform
