#include "bench/links/serial_exchange.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "bench/links/send_line.h"
#include "platform/deadline.h"
#include "platform/serial_line.h"
#include "platform/serial_port.h"
#include "protocol/hex_byte.h"
#include "protocol/reply_extent.h"
#include "protocol/unescape.h"

namespace links {
namespace {

// Reads the reply one byte at a time, each read waiting up to timeoutMs and none past
// the exchange's bound. A 7E that lands at index 3 or later closes the reply: it is
// stored with a 00 after it (the end marker's second byte is never read). Returns
// the number of bytes stored.
std::size_t ReadReply(platform::SerialPort& port, int timeoutMs, int boundMs, ReplyBuffer& reply,
                      ExchangeTiming& timing)
{
    using Clock = std::chrono::steady_clock;
    const platform::Deadline bound(boundMs);
    auto& buffer = reply.bytes;
    std::size_t stored = 0;
    // A sign that keeps sending without a closing 7E is cut off when the buffer is
    // full; nothing is ever stored beyond it.
    while (stored < buffer.size()) {
        const int left = bound.RemainingMs();
        if (left <= 0) break;
        const std::optional<std::uint8_t> byte = port.ReadByte(std::min(timeoutMs, left));
        if (!byte) break;
        if (stored == 0) timing.firstByteMs = ExchangeTiming::MsBetween(port.SentAt(), Clock::now());
        buffer[stored++] = *byte;
        // Once the reply has begun its bytes follow back to back: the port may take the
        // rest of the burst in one read.
        port.ExpectBytes(protocol::ReplyBytesToCome(std::span(buffer.data(), stored)));
        if (*byte == 0x7E && stored >= 4) {
            timing.completeMs = ExchangeTiming::MsBetween(port.SentAt(), Clock::now());
            // The closing 7E needs the slot after it for the appended 00; a 7E that
            // takes the very last slot leaves no room, so that reply counts as cut off.
            if (stored < buffer.size()) buffer[stored++] = 0x00;
            break;
        }
    }
    return stored;
}

}  // namespace

namespace {
// A rate outside the table, or below 9600, runs at speed code 15's rate.
constexpr int kFallbackSpeedCode = 15;
constexpr int kSlowestRate = 9600;
}  // namespace

int BaudCode(int baudRate) { return platform::SpeedCodeForRate(baudRate, kFallbackSpeedCode, kSlowestRate); }

int SerialExchangeBoundMs(int timeoutMs, int baudRate, std::size_t requestBytes)
{
    const auto line =
        platform::ByteTime(baudRate) * static_cast<long long>(requestBytes + ReplyBuffer::kSize);
    return std::max(timeoutMs, 0) +
           static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(line).count());
}

int SerialExchange(const SerialRequest& request, std::span<const std::uint8_t> bytes, ReplyBuffer& reply,
                   Monitor& monitor, ExchangeTiming* timing, std::string_view typed)
{
    const std::string port = std::to_string(request.port);
    // The rate goes through the speed code, as the serial library is driven by code.
    const int rate = platform::RateThroughSpeedCode(request.baudRate, kFallbackSpeedCode, kSlowestRate);
    std::optional<platform::SerialPort> serial = platform::SerialPort::Open(request.device, rate);
    if (!serial) {
        MonitorLog(monitor, "ERROR", "Can't Open Comport " + port, true);
        return 0;
    }
    if (request.log) {
        MonitorLog(monitor, "PORT", "COM" + port, false);
        LogSendLine(monitor, bytes, typed);
    }
    // Whatever came before the request (the tail of a reply cut off, a late end marker)
    // is not this exchange's reply.
    serial->Flush();
    // One write per byte, as the serial library is driven; the port gathers them and
    // hands the frame over in one call when the read starts. A failed write shows up
    // as a missing reply.
    for (const std::uint8_t& byte : bytes) serial->Queue(std::span<const std::uint8_t>(&byte, 1));

    ExchangeTiming measured;
    measured.sentAt = std::chrono::system_clock::now();
    const std::size_t stored =
        ReadReply(*serial, request.timeoutMs, SerialExchangeBoundMs(request.timeoutMs, rate, bytes.size()),
                  reply, measured);
    measured.receivedAt = std::chrono::system_clock::now();
    measured.received.assign(reply.bytes.begin(), reply.bytes.begin() + static_cast<std::ptrdiff_t>(stored));
    if (timing) *timing = std::move(measured);
    std::string received;
    received.reserve(stored * 3);
    for (std::size_t i = 0; i < stored; ++i) received += protocol::HexByte(reply.bytes[i], true).text;
    serial.reset();

    const std::size_t count = protocol::UnescapeReply(reply.bytes.data(), stored);
    if (received.empty()) {
        MonitorLog(monitor, "RECV", "None Respond from : COM" + port, true);
        return 0;
    }
    if (request.log) MonitorLog(monitor, "RECV", received, true);
    return static_cast<int>(count);
}

}  // namespace links
