/*
 * Converts window areas and 20-byte window headers to and from event-data bytes. The writers fill
 * fixed arrays, and the readers pull each field through ByteFields from a base offset, so a header
 * can be read from bytes that begin partway into it.
 */
#include "protocol/content/window_header.h"

#include "protocol/content/byte_fields.h"
#include "protocol/words.h"

namespace protocol::content {

std::array<std::uint8_t, kWindowAreaBytes> WriteWindowArea(const WindowArea& area)
{
    // X and width go low byte first, while y and height are one byte each: x 0x0123 with width
    // 0x0040 gives 23 01 40 00, then y and height.
    return {LowByte(area.x),      HighByte(area.x), LowByte(area.width),
            HighByte(area.width), area.y,           area.height};
}

WindowArea ReadWindowArea(std::span<const std::uint8_t> bytes)
{
    const ByteFields at{bytes, 0};
    return {at.LowFirstWord(0), at.LowFirstWord(2), at.Byte(4), at.Byte(5)};
}

std::array<std::uint8_t, kWindowHeaderBytes> WriteWindowHeader(const WindowHeader& header)
{
    const auto area = WriteWindowArea(header.area);
    // Offset 15 is always written as 0, and the two words go high byte first, the other way round
    // from the area's words.
    return {header.window,
            area[0],
            area[1],
            area[2],
            area[3],
            area[4],
            area[5],
            header.action,
            header.speed,
            header.stay,
            header.times,
            header.sendTo,
            static_cast<std::uint8_t>(header.multiLines ? 1 : 0),
            header.align,
            header.colour,
            0x00,
            HighByte(header.word16),
            LowByte(header.word16),
            HighByte(header.word18),
            LowByte(header.word18)};
}

WindowHeader ReadWindowHeader(std::span<const std::uint8_t> bytes, std::size_t firstOffset)
{
    const ByteFields at{bytes, firstOffset};
    WindowHeader header;
    header.window = at.Byte(0);
    // The area is read in place at offsets 1 to 6 rather than through ReadWindowArea, so
    // firstOffset shifts it like every other field. Offset 15 is never read.
    header.area = {at.LowFirstWord(1), at.LowFirstWord(3), at.Byte(5), at.Byte(6)};
    header.action = at.Byte(7);
    header.speed = at.Byte(8);
    header.stay = at.Byte(9);
    header.times = at.Byte(10);
    header.sendTo = at.Byte(11);
    header.multiLines = at.Byte(12) != 0;
    header.align = at.Byte(13);
    header.colour = at.Byte(14);
    header.word16 = at.Word(16);
    header.word18 = at.Word(18);
    return header;
}

}  // namespace protocol::content
