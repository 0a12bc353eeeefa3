#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace links {

// What one exchange did on the wire. The session keeps the last one and hands each
// to its observer, so verdicts, reply times and recordings all read the same facts.
struct ExchangeRecord {
    std::vector<std::uint8_t> sent;   // the request as written to the link
    std::vector<std::uint8_t> reply;  // the reply unescaped from its leading 7E; empty when none came
    // Measured from the last byte written; empty when not measured or no reply came.
    std::optional<double> firstByteMs;  // to the first reply byte
    std::optional<double> completeMs;   // to the closing 7E
    bool refused = false;               // nothing was sent: the session was busy or the frame unreadable

    bool Answered() const { return !reply.empty(); }
    // The status byte at offset 10 of the reply, when the reply reaches it.
    std::optional<std::uint8_t> Status() const
    {
        if (reply.size() <= 10) return std::nullopt;
        return reply[10];
    }
};

}  // namespace links
