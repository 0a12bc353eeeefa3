/*
 * Builds the error texts for failed conversions: the bytes at the failure in hex, where it is in
 * characters and bytes, and for UTF-8 whether the sequence is broken or is a well-formed character
 * GBK lacks, named with its code point. Both system converters call these, so the wording matches.
 */
#include "platform/gbk_messages.h"

#include <cstdio>

namespace platform {
namespace {

std::string HexBytes(std::string_view bytes)
{
    std::string out;
    char buffer[8];
    for (unsigned char c : bytes) {
        // Each byte as 0x%02X, with a space before all but the first: bytes E4 B8 give "0xE4
        // 0xB8".
        std::snprintf(buffer, sizeof buffer, "%s0x%02X", out.empty() ? "" : " ", c);
        out += buffer;
    }
    return out;
}

// Characters (not bytes) before the offset, counted from 1 as a reader would.
std::size_t CharacterNumber(std::string_view utf8, std::size_t offset)
{
    std::size_t count = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms and F5 upward would pass U+10FFFF, so they give 0
    // like continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::string DescribeUtf8Failure(std::string_view utf8, std::size_t offset, bool incomplete)
{
    std::string_view rest = utf8.substr(offset);
    // offset must lie inside utf8, since front() needs a byte there.
    std::size_t length = Utf8Length(static_cast<unsigned char>(rest.front()));
    std::string where = " at character " + std::to_string(CharacterNumber(utf8, offset)) + " (byte " +
                        std::to_string(offset) + ")";
    if (incomplete || length > rest.size()) return "incomplete UTF-8 sequence " + HexBytes(rest) + where;
    if (length == 0) return "invalid UTF-8 byte " + HexBytes(rest.substr(0, 1)) + where;

    // A well-formed character that GBK has no code for: name it and its code point.
    std::string_view character = rest.substr(0, length);
    // The lead byte keeps 7 bits alone, else 8 - (length + 1): 5 for two bytes, 4 for three, 3 for
    // four. For C3 A9, 0x03 shifted by 6 and joined with 0x29 gives U+00E9.
    unsigned long code =
        static_cast<unsigned char>(character[0]) & (length == 1 ? 0x7F : (0xFF >> (length + 1)));
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(character[i]);
        if ((c & 0xC0) != 0x80) return "invalid UTF-8 sequence " + HexBytes(character) + where;
        code = (code << 6) | (c & 0x3F);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", code);
    return "the character \"" + std::string(character) + "\" (" + name + ")" + where + " has no GBK code";
}

std::string DescribeGbkFailure(std::string_view gbk, std::size_t offset, bool incomplete)
{
    // At most two bytes from the failure point, the length of the longest GBK character.
    std::string_view rest = gbk.substr(offset, 2);
    std::string where = " at byte " + std::to_string(offset);
    if (incomplete) return "incomplete GBK character " + HexBytes(rest) + where;
    return "invalid GBK bytes " + HexBytes(rest) + where;
}

}  // namespace platform
