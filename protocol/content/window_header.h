#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace protocol::content {

// An area of the screen in event data: X and Width 16 bits low byte first, then the
// low bytes of Y and Height. Width 0 and Height 0 stand for the whole screen.
struct WindowArea {
    std::uint16_t x = 0;
    std::uint16_t width = 0;
    std::uint8_t y = 0;
    std::uint8_t height = 0;
    bool operator==(const WindowArea&) const = default;
};
inline constexpr std::size_t kWindowAreaBytes = 6;

std::array<std::uint8_t, kWindowAreaBytes> WriteWindowArea(const WindowArea& area);
// The area in the first six bytes; a field beyond the bytes reads as 0.
WindowArea ReadWindowArea(std::span<const std::uint8_t> bytes);

// The 20-byte header of an event window's text (06) or link (09):
//   0 window (1..7, 0 writes straight into a memory), 1 area, 7 action (or the
//   memory), 8 speed, 9 stay, 10 times, 11 send to, 12 multi lines, 13 align,
//   14 colour, 15 zero, 16 and 18 two words high byte first: the ASCII and Asian
//   font codes for text, the file id and 0 for a link.
struct WindowHeader {
    std::uint8_t window = 1;
    WindowArea area;
    std::uint8_t action = 0;
    std::uint8_t speed = 0;
    std::uint8_t stay = 0;
    std::uint8_t times = 0;
    std::uint8_t sendTo = 0;
    bool multiLines = false;
    std::uint8_t align = 0;
    std::uint8_t colour = 0;
    std::uint16_t word16 = 0;
    std::uint16_t word18 = 0;
    bool operator==(const WindowHeader&) const = default;
};
inline constexpr std::size_t kWindowHeaderBytes = 20;
// The option bytes the sign keeps with a window: header offsets 7 to 15.
inline constexpr std::size_t kWindowKeptFrom = 7;
inline constexpr std::size_t kWindowKeptEnd = 16;

std::array<std::uint8_t, kWindowHeaderBytes> WriteWindowHeader(const WindowHeader& header);
// The header of bytes whose first stands at header offset `firstOffset`
// (kWindowKeptFrom for what the sign keeps); a field outside the bytes reads as 0.
WindowHeader ReadWindowHeader(std::span<const std::uint8_t> bytes, std::size_t firstOffset = 0);

}  // namespace protocol::content
