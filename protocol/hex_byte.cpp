/*
 * Turns bytes into the spaced upper-case hex text of frames and back. HexByte and HexPair write
 * one byte, and HexByte escapes the two marker bytes unless raw is set. ParseHexBytes reads
 * blank-separated hex text, taking each digit through HexDigitValue.
 */
#include "protocol/hex_byte.h"

namespace protocol {

std::string HexPair(std::uint8_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high nibble picks the first digit and the low nibble the second: 0x7E gives "7E ".
    return {kDigits[value >> 4], kDigits[value & 0x0F], ' '};
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

HexByteText HexByte(std::uint8_t value, bool raw)
{
    if (!raw && value == 0x7D) return {"7D 01 ", 2};
    if (!raw && value == 0x7E) return {"7D 02 ", 2};
    return {HexPair(value), 1};
}

std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (blank(text[i])) {
            ++i;
            continue;
        }
        // A word must end on a whole byte: a digit alone before a blank is refused.
        if (i + 1 >= text.size()) return std::nullopt;
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Pairs are read two digits at a time and need no blank between them, so "007E" gives 00
        // 7E, while "007" fails on its last digit.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        i += 2;
    }
    return bytes;
}

}  // namespace protocol
