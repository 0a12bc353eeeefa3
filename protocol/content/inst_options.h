#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace protocol::content {

// INST data: 33 option bytes, then the alias and the program's text.
inline constexpr std::size_t kInstOptionBytes = 33;
// The option bytes the sign keeps with a program: data offsets 3 to 30.
inline constexpr std::size_t kInstKeptFrom = 3;
inline constexpr std::size_t kInstKeptEnd = 31;

// The option bytes of a text program. Positions are the chosen vocabulary entry's
// index, FF for none. Offsets in the data:
//   0 program type (1 hiding, 2 append, 0 normal), 1 start file id, 3 seven zeros,
//   10 seconds, 12 zero, 13 alias length, 14 "01 00", 16 colour, 17 Asian font,
//   19 ASCII font, 21 "00 00", 23 stay, 24 action, 25 background, 26 speed,
//   27 four zeros, 31 alias and text length. Words go high byte first.
struct InstOptions {
    std::uint8_t programType = 0;
    std::uint16_t startFileId = 0;
    std::uint16_t seconds = 0;  // 0: one run
    std::uint8_t aliasLength = 0;
    std::uint8_t colour = 0;
    std::uint16_t asianFont = 0x0210;
    std::uint16_t asciiFont = 0x0100;
    std::uint8_t stay = 0;
    std::uint8_t action = 0;  // "HOLD_FLASH" is sent as action 01, background F4
    std::uint8_t background = 0;
    std::uint8_t speed = 0;
    std::uint16_t textLength = 0;  // the alias and the text together
    bool operator==(const InstOptions&) const = default;
};

// The 33 option bytes.
std::vector<std::uint8_t> WriteInstOptions(const InstOptions& options);

// The options of INST data whose first byte stands at data offset `firstOffset`
// (kInstKeptFrom for what the sign keeps); a field outside the bytes reads as 0.
InstOptions ReadInstOptions(std::span<const std::uint8_t> bytes, std::size_t firstOffset = 0);

}  // namespace protocol::content
