#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// An IPv4 address read as the classic inet_aton reads it: one to four parts
// separated by dots, each decimal, octal (leading 0) or hex (0x); the last part
// fills the bytes left ("127.1" is 127.0.0.1); the text may end in a blank and
// anything after it. The four bytes first to last, or nullopt for anything else.
// Written out here so every system reads a settings file alike.
std::optional<std::array<std::uint8_t, 4>> ParseIpv4Loosely(std::string_view text);

// The four parts of an address written A.B.C.D, each of one to three decimal digits
// (leading zeros read as decimal: "192.168.001.250"), as numbers that may pass 255,
// for a caller that names a part out of range itself. nullopt for any other shape.
std::optional<std::array<int, 4>> DottedParts(std::string_view text);

// Whether a part of a dotted address may start with 0 and more digits.
enum class LeadingZeros {
    Refused,        // as a socket address is read on POSIX: "127.0.0.1" only
    ReadAsDecimal,  // "010.0.0.8" is 10.0.0.8
};

// A dotted IPv4 address of exactly four decimal parts from 0 to 255: no blanks, no
// other bases, nothing after. The four bytes first to last, or nullopt.
std::optional<std::array<std::uint8_t, 4>> ParseDottedIpv4(std::string_view text,
                                                           LeadingZeros zeros = LeadingZeros::Refused);

}  // namespace platform
