/*
 * Builds the blocks of a pcapng capture, each returned whole and little-endian. Each public
 * function fills a body with Put16, Put32 and the option helpers, and Block wraps it in its type
 * and a total length written before and after. A body starts 8 bytes into its block, so padding
 * the body vector to a multiple of 4 keeps every option and the block's end aligned.
 */
#include "protocol/pcapng.h"

namespace protocol {
namespace {

constexpr std::uint32_t kSectionHeaderType = 0x0A0D0D0A;
constexpr std::uint32_t kInterfaceType = 0x00000001;
constexpr std::uint32_t kEnhancedPacketType = 0x00000006;
constexpr std::uint16_t kOptionEnd = 0;
constexpr std::uint16_t kShbUserApplication = 4;
constexpr std::uint16_t kIfName = 2;
constexpr std::uint16_t kEpbFlags = 2;
constexpr std::uint32_t kFlagInbound = 1;
constexpr std::uint32_t kFlagOutbound = 2;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// Pads with zeros up to a multiple of 4, counted from the vector's start, which is the body's
// start. A 5-byte value after its 4-byte option header gets 3 zeros.
void PadTo4(std::vector<std::uint8_t>& out)
{
    while (out.size() % 4 != 0) out.push_back(0);
}

// Writes the option header (the code, then the unpadded value length) and the value, padded so the
// next option starts aligned.
void PutOption(std::vector<std::uint8_t>& out, std::uint16_t code, std::span<const std::uint8_t> value)
{
    Put16(out, code);
    Put16(out, static_cast<std::uint16_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    PadTo4(out);
}

void PutTextOption(std::vector<std::uint8_t>& out, std::uint16_t code, std::string_view text)
{
    // An option's length is 16 bits; longer names are cut rather than made invalid.
    const std::size_t size = text.size() > 0xFFFF ? 0xFFFF : text.size();
    PutOption(out, code, {reinterpret_cast<const std::uint8_t*>(text.data()), size});
}

void PutEndOfOptions(std::vector<std::uint8_t>& out)
{
    Put16(out, kOptionEnd);
    Put16(out, 0);
}

// Type and total length around a body; the length appears before and after it.
std::vector<std::uint8_t> Block(std::uint32_t type, const std::vector<std::uint8_t>& body)
{
    // The extra 12 bytes are the type and the two length words, so a 16-byte body makes a 28-byte
    // block.
    const auto total = static_cast<std::uint32_t>(body.size() + 12);
    std::vector<std::uint8_t> out;
    out.reserve(total);
    Put32(out, type);
    Put32(out, total);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, total);
    return out;
}

}  // namespace

std::vector<std::uint8_t> PcapngSectionHeader(std::string_view application)
{
    std::vector<std::uint8_t> body;
    // The pcapng byte-order magic, then version 1.0.
    Put32(body, 0x1A2B3C4D);
    Put16(body, 1);
    Put16(body, 0);
    // Section length unknown: the file grows packet by packet.
    Put32(body, 0xFFFFFFFF);
    Put32(body, 0xFFFFFFFF);
    // Without a name the block carries no options at all, not even the end marker.
    if (!application.empty()) {
        PutTextOption(body, kShbUserApplication, application);
        PutEndOfOptions(body);
    }
    return Block(kSectionHeaderType, body);
}

std::vector<std::uint8_t> PcapngInterface(std::string_view name)
{
    std::vector<std::uint8_t> body;
    Put16(body, kLinkTypeUser0);
    Put16(body, 0);
    Put32(body, 0);  // no snapshot limit
    if (!name.empty()) {
        PutTextOption(body, kIfName, name);
        PutEndOfOptions(body);
    }
    return Block(kInterfaceType, body);
}

std::vector<std::uint8_t> PcapngPacket(std::uint32_t interfaceId, std::uint64_t microseconds,
                                       CaptureDirection direction, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> body;
    body.reserve(bytes.size() + 40);
    Put32(body, interfaceId);
    // The 64-bit timestamp is written high word first, and each word is little-endian, as pcapng
    // lays out its timestamp fields.
    Put32(body, static_cast<std::uint32_t>(microseconds >> 32));
    Put32(body, static_cast<std::uint32_t>(microseconds & 0xFFFFFFFF));
    // The captured length and the original length are both the whole frame, since the interface
    // sets no snapshot limit.
    Put32(body, static_cast<std::uint32_t>(bytes.size()));
    Put32(body, static_cast<std::uint32_t>(bytes.size()));
    body.insert(body.end(), bytes.begin(), bytes.end());
    PadTo4(body);
    std::vector<std::uint8_t> flags;
    // ToSign becomes outbound and FromSign inbound in the direction bits of epb_flags.
    Put32(flags, direction == CaptureDirection::ToSign ? kFlagOutbound : kFlagInbound);
    PutOption(body, kEpbFlags, flags);
    PutEndOfOptions(body);
    return Block(kEnhancedPacketType, body);
}

}  // namespace protocol
