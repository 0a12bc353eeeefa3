#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bench/content/frame_build.h"
#include "protocol/content/alias_query.h"
#include "protocol/reply_view.h"

namespace content {

// The content pages read their replies through the protocol's reply view.
using protocol::ReplyState;
using protocol::ReplyView;

// The ALAS request and its alias record live with the protocol, where the fleet
// server reads them too.
using protocol::AliasReply;
using protocol::AliasRequest;
using protocol::BuildAliasFrame;
using protocol::DecodeAliasReply;
using protocol::kAliasFirst;
using protocol::kAliasNext;
using protocol::kAliasRunning;
using protocol::kAliasUseStart;
using protocol::ListingRequest;

// GETX: scale, 00, start id, 04 00 (the end, 1024).
FrameBuild BuildGetxFrame(std::uint16_t signId, std::uint8_t scale, std::uint16_t startId);
struct GetxReply {
    ReplyState state = ReplyState::NoReply;
    std::uint16_t fileId = 0;
};
GetxReply DecodeGetxReply(std::span<const std::uint8_t> buffer, int result);

FrameBuild BuildDelpFrame(std::uint16_t signId, std::uint16_t fileId);

// DALL always goes to every sign (FE FE) and carries no data.
inline constexpr const char* kDallFrameText = "7E 01 FE FE 00 04 44 41 4C 4C FF FF 7E 00 ";
FrameBuild BuildDallFrame();

std::vector<std::string> ScaleEntries();  // "1", "3", "5", "10", "15"

}  // namespace content
