#include "protocol/hex_byte.h"

namespace protocol {

std::string HexPair(std::uint8_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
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

}  // namespace protocol
