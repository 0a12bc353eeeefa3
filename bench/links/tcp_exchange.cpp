/*
 * Runs one TCP request/reply exchange with a sign: it connects, writes the whole request, then
 * reads until the reply closes. ReadReply drops everything before the first 7E and stores from
 * that byte on. It stops at the next 7E, a read time-out or the storage cap. TcpExchange logs what
 * came, unescapes the stored bytes and returns their count, or -1 on any failure. Timing goes into
 * a local record that is copied out only when the caller passed one.
 */
#include "bench/links/tcp_exchange.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "bench/links/send_line.h"
#include "platform/tcp_client.h"
#include "protocol/hex_byte.h"
#include "protocol/unescape.h"

namespace links {
namespace {

// The most bytes kept from the first 7E of a reply that does not end.
constexpr std::size_t kMaxStored = 992;

// The result of one read: stored counts bytes in the reply buffer, while any also covers bytes
// that were dropped before the first 7E.
struct Received {
    std::size_t stored = 0;
    unsigned sum = 0;  // 8-bit sum of every byte read, shown in the monitor only
    bool any = false;  // some byte came, stored or not
};

// Bytes before the first 7E are summed but dropped; the next 7E closes the reply
// and is stored with a 00 after it.
Received ReadReply(platform::TcpClient& client, int timeoutMs, ReplyBuffer& reply, ExchangeTiming& timing)
{
    using Clock = std::chrono::steady_clock;
    // The clock starts here, after the write has returned, so firstByteMs and completeMs measure
    // only the wait for the reply.
    const Clock::time_point sentAt = Clock::now();
    Received r;
    // When nothing at all arrives within timeoutMs, the empty result goes back and the caller
    // reports no reply.
    if (!client.WaitReadable(timeoutMs)) return r;
    bool started = false;
    while (true) {
        const std::optional<std::uint8_t> byte = client.ReadByte(timeoutMs);
        if (!byte) break;
        if (!r.any) timing.firstByteMs = ExchangeTiming::MsBetween(sentAt, Clock::now());
        r.any = true;
        r.sum = (r.sum + *byte) & 0xFF;
        // Without the started check, the opening 7E would close the reply. For 41 7E 01 02 7E, the
        // 41 is dropped, then 7E 01 02 is stored, and the second 7E is stored with a 00 after it:
        // 5 bytes.
        if (started && *byte == 0x7E) {
            timing.completeMs = ExchangeTiming::MsBetween(sentAt, Clock::now());
            reply.bytes[r.stored++] = 0x7E;
            reply.bytes[r.stored++] = 0x00;
            break;
        }
        if (*byte == 0x7E) started = true;
        if (!started) continue;
        reply.bytes[r.stored++] = *byte;
        // A reply can have at most 991 bytes stored before its closing 7E, which adds two more, so
        // a closed reply holds at most 993 bytes.
        if (r.stored >= kMaxStored) break;
    }
    return r;
}

}  // namespace

int TcpExchange(const TcpRequest& request, std::span<const std::uint8_t> bytes, ReplyBuffer& reply,
                Monitor& monitor, ExchangeTiming* timing)
{
    platform::Result<platform::TcpClient> client =
        platform::TcpClient::Connect(request.address, request.port, request.timeoutMs);
    if (!client || !client->IsOpen()) {
        // A failed connect carries the system's reason in error(); a client that connected but is
        // not open gets a fixed text instead.
        const std::string whyNot = client ? "the connection is not open" : client.error().what;
        // The port and the system's reason tell a sign that is off from a wrong address.
        MonitorLog(
            monitor, "ERROR",
            "Can't Open TCPIP " + request.address + " port " + std::to_string(request.port) + ": " + whyNot,
            true);
        return -1;
    }
    if (request.log) {
        MonitorLog(monitor, "PORT", "Send " + request.address + " bytes:" + std::to_string(bytes.size()),
                   false);
    }
    const std::size_t written = client->Write(bytes, request.timeoutMs);
    // Only the bytes that were actually written appear in the SEND line, so a short write shows
    // where it stopped.
    if (request.log) LogSendLine(monitor, bytes.first(written));
    if (written < bytes.size()) {
        MonitorLog(
            monitor, "ERROR",
            "[DBUG] Send length Error:" + std::to_string(bytes.size()) + ",xx:" + std::to_string(written),
            true);
        return -1;
    }

    ExchangeTiming measured;
    measured.sentAt = std::chrono::system_clock::now();
    const Received received = ReadReply(*client, request.timeoutMs, reply, measured);
    measured.receivedAt = std::chrono::system_clock::now();
    measured.received.assign(reply.bytes.begin(),
                             reply.bytes.begin() + static_cast<std::ptrdiff_t>(received.stored));
    if (timing) *timing = std::move(measured);
    // The count line appears whenever any byte came, even if none followed a 7E. In that case it
    // shows 0 stored and is followed by the no-reply line.
    if (received.any) {
        MonitorLog(
            monitor, "RECV",
            "Recv bytes:" + std::to_string(received.stored) + " CheckSum:" + std::to_string(received.sum),
            false);
    }
    // The connection is closed, and the pause has passed, before the result is reported, so the
    // next exchange never finds this connection still open.
    client.reset();
    if (request.pauseAfterCloseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(request.pauseAfterCloseMs));

    if (received.stored == 0) {
        MonitorLog(monitor, "RECV", "None Respond from : TCP" + request.address, true);
        return -1;
    }
    std::string text;
    text.reserve(received.stored * 3);
    for (std::size_t i = 0; i < received.stored; ++i) text += protocol::HexByte(reply.bytes[i], true).text;
    // The hex text is built from the bytes as they arrived, before UnescapeReply works on the
    // buffer, so the RECV line shows the raw reply.
    const std::size_t count = protocol::UnescapeReply(reply.bytes.data(), received.stored);
    MonitorLog(monitor, "RECV", text, true);
    return static_cast<int>(count);
}

}  // namespace links
