#include "platform/tcp_client.h"

namespace platform {

std::string NoAnswerWithin(int timeoutMs) { return "no answer within " + std::to_string(timeoutMs) + " ms"; }

// The same on every system: one byte is a read of one.
std::optional<std::uint8_t> TcpClient::ReadByte(int timeoutMs)
{
    std::uint8_t byte = 0;
    if (Read(std::span<std::uint8_t>(&byte, 1), timeoutMs) != 1) return std::nullopt;
    return byte;
}

}  // namespace platform
