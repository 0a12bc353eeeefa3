#include "protocol/reply_extent.h"

#include <algorithm>

namespace protocol {

namespace {

constexpr std::size_t kHeaderBytes = 6;     // 7E 01, id, length
constexpr std::size_t kShortestReply = 13;  // header, four command letters, check, 7E

}  // namespace

std::size_t ReplyBytesToCome(std::span<const std::uint8_t> received, std::size_t lookAhead)
{
    std::size_t total = kShortestReply;
    // An escaped byte in the header moves the length: then only the shortest reply is sure.
    const bool plainHeader = received.size() >= kHeaderBytes && received[0] == 0x7E && received[1] == 0x01 &&
                             std::none_of(received.begin() + 2, received.begin() + kHeaderBytes,
                                          [](std::uint8_t b) { return b == 0x7D || b == 0x7E; });
    if (plainHeader) {
        const std::size_t length = static_cast<std::size_t>(received[4]) << 8 | received[5];
        total = std::max(total, kHeaderBytes + length + 3);
    }
    if (total <= received.size()) return 0;
    return std::min(total - received.size(), lookAhead);
}

}  // namespace protocol
