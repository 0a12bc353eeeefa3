#include "platform/tcp_client.h"

#include "platform/deadline.h"
#include "platform/ipv4_text.h"
#include "platform/stream_io.h"

namespace platform {

std::string NoAnswerWithin(int timeoutMs) { return "no answer within " + std::to_string(timeoutMs) + " ms"; }

bool IsDottedIpv4(const std::string& address) { return ParseDottedIpv4(address).has_value(); }

// The socket is non-blocking: each step moves what it can and waits for the socket
// between steps, until the deadline.
std::size_t TcpClient::Write(std::span<const std::uint8_t> bytes, int timeoutMs)
{
    if (!IsOpen()) return 0;
    Deadline deadline(timeoutMs);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const IoResult sent = SendSome(socket_, bytes.subspan(written));
        if (sent.status == IoStatus::Done && sent.count > 0) {
            written += sent.count;
            continue;
        }
        if (sent.status == IoStatus::Interrupted) continue;
        if (sent.status == IoStatus::Failed) break;
        if (WaitForSocket(socket_, kPollOut, deadline) != PollOutcome::Ready) break;
    }
    return written;
}

bool TcpClient::WaitReadable(int timeoutMs)
{
    if (!IsOpen()) return false;
    return WaitForSocket(socket_, kPollIn, Deadline(timeoutMs)) == PollOutcome::Ready;
}

std::size_t TcpClient::Read(std::span<std::uint8_t> buffer, int timeoutMs)
{
    if (!IsOpen() || buffer.empty()) return 0;
    Deadline deadline(timeoutMs);
    for (;;) {
        const IoResult got = ReceiveSome(socket_, buffer);
        if (got.status == IoStatus::Done) return got.count;  // 0: the peer closed
        if (got.status == IoStatus::Interrupted) continue;
        if (got.status == IoStatus::Failed) return 0;
        if (WaitForSocket(socket_, kPollIn, deadline) != PollOutcome::Ready) return 0;
    }
}

// The same on every system: one byte is a read of one.
std::optional<std::uint8_t> TcpClient::ReadByte(int timeoutMs)
{
    std::uint8_t byte = 0;
    if (Read(std::span<std::uint8_t>(&byte, 1), timeoutMs) != 1) return std::nullopt;
    return byte;
}

}  // namespace platform
