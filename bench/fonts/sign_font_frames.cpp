/*
 * Builds the request frames of the sign's font memory and decodes their replies. The list,
 * header-read and delete requests go through protocol::BenchFrame with the font's address (most
 * significant byte first) plus two bytes. The page write is assembled here byte by byte into
 * finished wire bytes. Replies are read through ReplyView, whose state tells no reply, a bad
 * status and a good one apart.
 */
#include "bench/fonts/sign_font_frames.h"

#include "bench/fonts/font_file_row.h"
#include "protocol/frame_text.h"
#include "protocol/reply_view.h"
#include "protocol/wire_frame.h"

namespace fonts {
namespace {

// Most significant byte first: 0x00100000 gives 00 10 00 00.
std::vector<std::uint8_t> Address32(std::uint32_t address)
{
    return {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
            static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
}

// Layout of the FONT reply: entries begin at offset 16, six bytes each, two of id and then four of
// address.
constexpr std::size_t kEntriesAt = 16;
constexpr std::size_t kEntryBytes = 6;

}  // namespace

protocol::FrameBuild BuildFontListFrame(std::uint16_t signId)
{
    return {*protocol::BenchFrame(signId, "FONT", {}), {}};
}

protocol::FrameBuild BuildFontHeaderReadFrame(std::uint16_t signId, std::uint32_t address)
{
    std::vector<std::uint8_t> data = Address32(address);
    // 00 20 asks for 0x20 = 32 header bytes.
    data.push_back(0x00);
    data.push_back(0x20);
    return {*protocol::BenchFrame(signId, "MRED", data), {}};
}

protocol::FrameBuild BuildFontDeleteFrame(std::uint16_t signId, std::uint32_t address)
{
    std::vector<std::uint8_t> data = Address32(address);
    data.push_back(0x00);
    data.push_back(0x00);
    return {*protocol::BenchFrame(signId, "MWRD", data), {}};
}

std::vector<std::uint8_t> BuildPageWrite(std::uint16_t signId, std::uint32_t address,
                                         std::span<const std::uint8_t> data)
{
    // Data past 256 bytes is dropped, so a longer span writes only its first page. The length
    // counts the four command letters, the mode byte and the three address bytes with the data: a
    // full page gives 256 + 8 = 264, sent as 01 08.
    const std::size_t n = data.size() < kPageBytes ? data.size() : kPageBytes;
    const auto length = static_cast<std::uint16_t>(n + 8);
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(signId >> 8),
                                      static_cast<std::uint8_t>(signId),
                                      static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>(length),
                                      'M',
                                      'W',
                                      'R',
                                      'D',
                                      kPageWriteMode,
                                      static_cast<std::uint8_t>(address >> 16),
                                      static_cast<std::uint8_t>(address >> 8),
                                      static_cast<std::uint8_t>(address)};
    body.insert(body.end(), data.begin(), data.begin() + static_cast<long>(n));
    // FF FF goes into the body before escaping, so it is escaped along with the rest.
    body.push_back(0xFF);
    body.push_back(0xFF);
    std::vector<std::uint8_t> wire = {0x7E, 0x01};
    const std::vector<std::uint8_t> escaped = protocol::EscapeBytes(body);
    wire.insert(wire.end(), escaped.begin(), escaped.end());
    wire.push_back(0x7E);
    wire.push_back(0x00);
    return wire;
}

std::int64_t PageCount(std::uint64_t size)
{
    // An empty file still takes one page; otherwise 256 bytes give 1 page and 257 give 2.
    if (size == 0) return 1;
    return static_cast<std::int64_t>((size - 1) / kPageBytes + 1);
}

std::optional<FontListReply> DecodeFontList(std::span<const std::uint8_t> buffer, int result)
{
    const protocol::ReplyView reply(buffer, result);
    if (reply.State() == protocol::ReplyState::NoReply) return std::nullopt;
    FontListReply list;
    // A bad status yields `rejected` with no fonts, so callers can tell it apart from no reply
    // (nullopt).
    if (reply.State() == protocol::ReplyState::BadStatus) {
        list.rejected = true;
        return list;
    }
    // For i = 1 the entry starts at 16 + 6 = 22: the id is at 22-23 and the address at 24-27, each
    // low byte first.
    const int count = reply.At(15);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = kEntriesAt + kEntryBytes * static_cast<std::size_t>(i);
        SignFont font;
        font.id = static_cast<std::uint16_t>(reply.At(at + 1) << 8 | reply.At(at));
        font.address = static_cast<std::uint32_t>(reply.At(at + 5)) << 24 |
                       static_cast<std::uint32_t>(reply.At(at + 4)) << 16 |
                       static_cast<std::uint32_t>(reply.At(at + 3)) << 8 | reply.At(at + 2);
        list.fonts.push_back(font);
    }
    return list;
}

std::string SignFontIdCell(std::uint16_t id) { return " " + FontIdText(id); }

std::string SignFontAddressCell(std::uint32_t address) { return protocol::HexText32(address); }

// Worked values: 10 pages give (2560 + 31) / 4096 = 0, so 4096. 16 pages give 4127 / 4096 = 1, so
// 8192. -1 gives -225 / 4096 = 0, so 4096.
std::int64_t SignFontFlash(std::int16_t pages)
{
    // C++ division truncates toward zero, as the list's arithmetic does.
    return (static_cast<std::int64_t>(pages) * 256 + 31) / 4096 * 4096 + 4096;
}

std::optional<FontHeaderReply> DecodeFontHeaderRead(std::span<const std::uint8_t> buffer, int result)
{
    const protocol::ReplyView reply(buffer, result);
    if (reply.State() != protocol::ReplyState::Ok) return std::nullopt;
    FontHeaderReply header;
    // The name stops at the first zero byte or after six bytes, whichever comes first.
    for (std::size_t i = 16; i < 22 && reply.At(i) != 0; ++i)
        header.name.push_back(static_cast<char>(reply.At(i)));
    // Bytes 26-27 are taken low byte first and read as signed, so FF FF becomes -1.
    const auto pages =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(reply.At(27) << 8 | reply.At(26)));
    header.flash = SignFontFlash(pages);
    return header;
}

bool Accepted(std::span<const std::uint8_t> buffer, int result)
{
    // Only the Ok state counts; no reply and a bad status both give false.
    return protocol::ReplyView(buffer, result).State() == protocol::ReplyState::Ok;
}

}  // namespace fonts
