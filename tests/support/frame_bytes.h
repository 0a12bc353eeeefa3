#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frame_text.h"
#include "protocol/unescape.h"

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// Frame bytes with their escapes undone, as the reader of either end holds them.
inline Bytes Unescaped(Bytes bytes)
{
    if (bytes.empty()) return bytes;
    bytes.resize(protocol::UnescapeReply(bytes.data(), bytes.size()));
    return bytes;
}

// The bytes of a FrameText frame as the sign reads them: converted and unescaped.
inline Bytes FrameBytes(const std::string& frameText)
{
    return Unescaped(protocol::FrameTextToBytes(frameText));
}

// The data bytes of a FrameText frame: after the command, before the check.
inline Bytes FrameData(const std::string& frameText)
{
    const Bytes bytes = FrameBytes(frameText);
    if (bytes.size() < 14) return {};
    return Bytes(bytes.begin() + 10, bytes.end() - 4);
}

// The length field of a FrameText frame; -1 when the frame is too short to hold one.
inline int FrameLength(const std::string& frameText)
{
    const Bytes bytes = FrameBytes(frameText);
    return bytes.size() < 6 ? -1 : bytes[4] * 256 + bytes[5];
}

// What a request frame asks: the sign id, the four command letters and the data.
struct FrameRequest {
    std::uint16_t signId = 0;
    std::string command;
    Bytes data;
};

// The request of a FrameText frame; empty when the frame is too short to hold one.
inline FrameRequest RequestOf(const std::string& frameText)
{
    const Bytes bytes = FrameBytes(frameText);
    if (bytes.size() < 14) return {};
    return {static_cast<std::uint16_t>(bytes[2] << 8 | bytes[3]),
            std::string(bytes.begin() + 6, bytes.begin() + 10), Bytes(bytes.begin() + 10, bytes.end() - 4)};
}

// A reply as ReplyBuffer holds it: 7E 01, id, length, command, data, FF FF, 7E 00.
inline Bytes ReplyFrame(const std::string& command, const Bytes& data)
{
    Bytes reply;
    reply.reserve(14 + data.size());
    for (std::uint8_t b : {0x7E, 0x01, 0xFE, 0xFE, 0x00}) reply.push_back(b);
    reply.push_back(static_cast<std::uint8_t>(4 + data.size()));
    for (char c : command) reply.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : data) reply.push_back(b);
    for (std::uint8_t b : {0xFF, 0xFF, 0x7E, 0x00}) reply.push_back(b);
    return reply;
}

// The monitor's separator line, spelled out so that a change to the bench's shows.
inline const std::string kSeparator(33, '-');

// The NONE probe to every sign, as the bench builds it (check FF FF).
inline const std::string kNoneProbeText = "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ";

}  // namespace testsupport
