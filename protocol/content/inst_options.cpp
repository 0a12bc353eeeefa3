/*
 * Writes the 33 INST option bytes from InstOptions in the header's layout and reads them back
 * through ByteFields. Because ByteFields also reads a partial copy that starts at a later offset,
 * the reader handles what the sign keeps. WriteInstOptions fills the fixed zeros and the 01 00
 * constant itself, and ReadInstOptions skips those bytes.
 */
#include "protocol/content/inst_options.h"

#include "protocol/content/byte_fields.h"
#include "protocol/words.h"

namespace protocol::content {

std::vector<std::uint8_t> WriteInstOptions(const InstOptions& options)
{
    std::vector<std::uint8_t> data;
    data.reserve(kInstOptionBytes);
    data.push_back(options.programType);
    PushWord(data, options.startFileId);
    // Offsets 3 to 9 are zero; with programType at 0 and startFileId at 1 and 2, seconds then
    // lands at 10.
    data.insert(data.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    PushWord(data, options.seconds);
    data.push_back(0x00);
    data.push_back(options.aliasLength);
    // Bytes 14 and 15 are the fixed 01 00 that come before the colour at 16.
    data.insert(data.end(), {0x01, 0x00});
    data.push_back(options.colour);
    PushWord(data, options.asianFont);
    PushWord(data, options.asciiFont);
    data.insert(data.end(), {0x00, 0x00});
    data.push_back(options.stay);
    data.push_back(options.action);
    data.push_back(options.background);
    data.push_back(options.speed);
    data.insert(data.end(), {0x00, 0x00, 0x00, 0x00});
    PushWord(data, options.textLength);
    return data;
}

InstOptions ReadInstOptions(std::span<const std::uint8_t> bytes, std::size_t firstOffset)
{
    // With firstOffset kInstKeptFrom (3) and a span holding only offsets 3 to 30, programType and
    // startFileId read as 0, and so does textLength at 31.
    const ByteFields at{bytes, firstOffset};
    InstOptions options;
    options.programType = at.Byte(0);
    options.startFileId = at.Word(1);
    options.seconds = at.Word(10);
    options.aliasLength = at.Byte(13);
    options.colour = at.Byte(16);
    options.asianFont = at.Word(17);
    options.asciiFont = at.Word(19);
    options.stay = at.Byte(23);
    options.action = at.Byte(24);
    options.background = at.Byte(25);
    options.speed = at.Byte(26);
    options.textLength = at.Word(31);
    return options;
}

}  // namespace protocol::content
