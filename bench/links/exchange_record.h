#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "protocol/check_sum.h"

namespace links {

// The check field a reply carried and the FrameCheckSum of its bytes.
struct ReplyCheck {
    std::uint16_t received = 0;
    std::uint16_t expected = 0;

    // FF FF is a sign's "no check", as in the frames the bench sends.
    bool Good() const { return received == 0xFFFF || received == expected; }
};

// What one exchange did on the wire. The session keeps the last one and hands each
// to its observer, so verdicts, reply times and recordings all read the same facts.
struct ExchangeRecord {
    std::vector<std::uint8_t> sent;   // the request as written to the link
    std::vector<std::uint8_t> reply;  // the reply unescaped from its leading 7E; empty when none came
    // Measured from the last byte written; empty when not measured or no reply came.
    std::optional<double> firstByteMs;  // to the first reply byte
    std::optional<double> completeMs;   // to the closing 7E
    bool refused = false;               // the session was busy and sent nothing
    // The bench refused the frame itself (too long, or typed text that is not hex pairs)
    // and sent nothing.
    bool notSent = false;

    bool Answered() const { return !reply.empty(); }
    // The status byte at offset 10 of the reply, when the reply reaches it.
    std::optional<std::uint8_t> Status() const
    {
        if (reply.size() <= 10) return std::nullopt;
        return reply[10];
    }
    // The check field of a whole reply (7E, start byte, bytes, two check bytes, 7E),
    // unescaped; empty when no whole reply came.
    std::optional<ReplyCheck> Check() const
    {
        if (reply.size() < 5 || reply.back() != 0x7E) return std::nullopt;
        const std::size_t checkAt = reply.size() - 3;
        ReplyCheck check;
        check.received = static_cast<std::uint16_t>(reply[checkAt] << 8 | reply[checkAt + 1]);
        check.expected = protocol::FrameCheckSum(std::span(reply).subspan(2, checkAt - 2));
        return check;
    }
};

}  // namespace links
