#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// One byte as FrameText. With raw false the two marker bytes are escaped:
// 7D becomes "7D 01 " and 7E becomes "7D 02 " (count 2).
struct HexByteText {
    std::string text;
    int count = 0;
};

HexByteText HexByte(std::uint8_t value, bool raw);

// Two upper-case hex digits and a space, never escaped.
std::string HexPair(std::uint8_t value);

// The value of one hex digit in either case; -1 for any other character.
int HexDigitValue(char c);

// Hex text such as "00 7E 7D 41" or "007E" to bytes: words separated by blanks (space,
// tab or comma), each an even number of hex digits in either case. nullopt for
// anything else.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text);

}  // namespace protocol
