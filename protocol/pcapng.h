#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace protocol {

// The blocks of a pcapng capture, little-endian, each a whole block ready to be
// written: a section header, then an interface per link, then a packet per frame.
inline constexpr std::uint16_t kLinkTypeUser0 = 147;

// Which way a frame went, seen from the host that talks to the sign: towards the
// sign is outbound, from the sign inbound, whichever program writes the capture, so
// the dissector tells requests from replies the same way in every capture.
enum class CaptureDirection { ToSign, FromSign };

// A section header block naming the writing program (shb_userappl).
std::vector<std::uint8_t> PcapngSectionHeader(std::string_view application);

// An interface description block of link type USER0, named after its link
// (if_name, "127.0.0.1:2015" or "COM1 /dev/pts/3 115200"); timestamps in microseconds.
std::vector<std::uint8_t> PcapngInterface(std::string_view name);

// An enhanced packet block: the frame's bytes as they crossed the link, microseconds
// since the epoch, and the direction in epb_flags (inbound 1, outbound 2).
std::vector<std::uint8_t> PcapngPacket(std::uint32_t interfaceId, std::uint64_t microseconds,
                                       CaptureDirection direction, std::span<const std::uint8_t> bytes);

}  // namespace protocol
