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

}  // namespace platform
