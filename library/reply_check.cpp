#include "library/reply_check.h"

#include <algorithm>

#include "library/result_codes.h"
#include "protocol/check_sum.h"
#include "protocol/unescape.h"

namespace signlink {
namespace {

// True when the bytes end in a 7D that no following byte completes.
bool EndsInOpenEscape(std::span<const std::uint8_t> bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) i += bytes[i] == 0x7D ? 2 : 1;
    return i > bytes.size();
}

}  // namespace

bool IsCompleteReply(std::span<const std::uint8_t> raw)
{
    // 7E 00 alone counts: its start and its end marker share the two bytes.
    return raw.size() >= 2 && raw[0] == 0x7E && raw[1] <= 0x0F && raw[raw.size() - 2] == 0x7E &&
           raw[raw.size() - 1] == 0x00;
}

ReplyVerdict AcceptReply(std::span<const std::uint8_t> raw)
{
    if (raw.empty()) return {kNoReply, {}};
    if (!IsCompleteReply(raw) || raw.size() < 4) return {kReplyNotFramed, {}};

    // The body between 7E 0x and 7E 00, unescaped as every reply is (7D 01 gives
    // 7D, 7D and any other byte 7E).
    const std::span<const std::uint8_t> inner = raw.subspan(2, raw.size() - 4);
    std::vector<std::uint8_t> plain(inner.size() + 1);
    plain[0] = 0x7E;  // a stand-in start marker, which UnescapeReply keeps
    std::copy(inner.begin(), inner.end(), plain.begin() + 1);
    plain.resize(protocol::UnescapeReply(plain.data(), plain.size()));
    plain.erase(plain.begin());
    if (plain.size() < 2) return {kReplyNotFramed, {}};
    // A 7D right before the end marker is an escape with no byte of its own: read
    // as the whole line reads it, it would take the end marker's 7E. The check's last
    // byte is then unreadable, whatever it would be taken for.
    if (EndsInOpenEscape(inner)) return {kReplyCheck, {}};

    const std::size_t body = plain.size() - 2;
    const std::uint16_t sum = protocol::FrameCheckSum(std::span<const std::uint8_t>(plain.data(), body));
    const std::uint8_t high = plain[body];
    const std::uint8_t low = plain[body + 1];
    if ((high != 0xFF && high != (sum >> 8)) || (low != 0xFF && low != (sum & 0xFF)))
        return {kReplyCheck, {}};
    plain.resize(body);
    return {kOk, std::move(plain)};
}

}  // namespace signlink
