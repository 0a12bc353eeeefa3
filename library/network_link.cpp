/*
 * Carries frames over one TCP connection for a run. Open starts the socket layer, checks the port
 * and connects within limitMs. Exchange writes a whole frame, then collects reply bytes into the
 * buffer made once. Collection stops when IsCompleteReply accepts the bytes, the buffer fills, the
 * peer sends nothing more or the deadline passes.
 */
#include "library/network_link.h"

#include <chrono>

#include "library/library_files.h"
#include "library/reply_check.h"
#include "library/result_codes.h"

namespace signlink {

std::variant<NetworkLink, int> NetworkLink::Open(const std::string& address, long long port, int limitMs)
{
    if (!platform::StartSocketLayer()) return kNetStartup;
    // A port out of range is reported as kNetConnect, the same code as a failed connect.
    if (port <= 0 || port > 65535) return kNetConnect;
    auto client = platform::TcpClient::Connect(address, static_cast<std::uint16_t>(port), limitMs);
    if (!client) return kNetConnect;
    return NetworkLink(std::move(*client), limitMs);
}

NetworkLink::NetworkLink(platform::TcpClient client, int limitMs)
    : client_(std::move(client)), limitMs_(limitMs), received_(kReplyBufferBytes)
{
}

int NetworkLink::Exchange(std::span<const std::uint8_t> wireFrame, std::vector<std::uint8_t>& reply)
{
    reply.clear();
    if (!client_.IsOpen()) return kNetSend;
    // A partial write shuts the connection down.
    if (client_.Write(wireFrame, limitMs_) != wireFrame.size()) {
        client_.Shutdown();
        return kNetSend;
    }

    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole reception, so each wait and read gets only the time that is
    // left.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs_);
    std::size_t got = 0;
    bool whole = false;
    while (got < received_.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Waiting first spares a receive that would find nothing before the reply.
        if (left <= 0 || !client_.WaitReadable(static_cast<int>(left))) break;
        const std::size_t n = client_.Read(std::span(received_).subspan(got), static_cast<int>(left));
        // A read of 0 bytes ends the reception.
        if (n == 0) break;
        got += n;
        if (IsCompleteReply(std::span(received_).first(got))) {
            whole = true;
            break;
        }
    }
    reply.assign(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(got));
    if (!whole) client_.Shutdown();
    // Returns 0 even for a partial or empty reply; the caller judges the reply bytes.
    return 0;
}

}  // namespace signlink
