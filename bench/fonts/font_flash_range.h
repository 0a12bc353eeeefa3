#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fonts {

// A page write carries a three-byte flash address, so 16 MB is all of the flash a
// font can be written into; a font must start and end below it.
inline constexpr std::uint64_t kFlashReach = 0x1000000;

// The address of an address cell: hex digits of either case, leading zeros allowed;
// nullopt for an empty cell, any other character, or a number past 64 bits.
std::optional<std::uint64_t> AddressOfCell(std::string_view cell);

// A number cell ("Bytes", "Flash") read as an unsigned 64-bit number; nullopt when it
// holds anything else (an empty cell included).
std::optional<std::uint64_t> SizeOfCell(std::string_view cell);

// Empty when a file of `size` bytes fits into the flash; otherwise the box that
// refuses it, naming the file and the limit.
std::string FontSizeRefusal(const std::string& path, std::uint64_t size);

// Empty when a file of `size` bytes at the address of the cell lies wholly within
// the flash; otherwise the box that refuses it, naming the file, its address and
// the limit. Nothing is ever cut to fit.
std::string FlashRangeRefusal(const std::string& path, std::string_view addressCell, std::uint64_t size);
std::string FlashRangeRefusal(const std::string& path, std::uint64_t address, std::uint64_t size);

}  // namespace fonts
