#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "protocol/frame_build.h"
#include "protocol/reply_view.h"

namespace protocol {

// ALAS queries: 20 asks for the running program; a listing asks with 00 first
// (without "Use next ID") and 10 afterwards.
inline constexpr std::uint8_t kAliasRunning = 0x20;
inline constexpr std::uint8_t kAliasFirst = 0x00;
inline constexpr std::uint8_t kAliasNext = 0x10;
inline constexpr std::uint8_t kAliasUseStart = 0x55;

struct AliasRequest {
    std::uint8_t query = kAliasRunning;
    bool useStart = false;  // 55 and the start id, else 00 and FF FF
    std::uint16_t startId = 0;
};
FrameBuild BuildAliasFrame(std::uint16_t signId, const AliasRequest& request);

// Request k (0 for the first) of a listing: with "Use next ID" every request carries
// the start id (0, then one past the last listed id), without it FF FF.
AliasRequest ListingRequest(bool useNextId, int asked, std::uint16_t startId);

// The alias record of the ALAS and DELP replies: the status at byte 10, the file id
// at 11, the name (16 bytes, ending at the first 00) at 14, the hidden flag at 30.
struct AliasReply {
    ReplyState state = ReplyState::NoReply;
    std::uint16_t fileId = 0;
    std::string name;  // GBK, up to 16 bytes, ending at the first 00
    bool hidden = false;
};
AliasReply DecodeAliasReply(std::span<const std::uint8_t> buffer, int result);

}  // namespace protocol
