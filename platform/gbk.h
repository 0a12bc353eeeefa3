#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Text for and from a sign: UTF-8 in the program, GBK on the wire. A character that
// the target cannot hold is an error, never a silent "?".
struct TextConversion {
    std::string bytes;  // the converted text when ok
    std::string error;  // what could not be converted, empty when ok
    bool ok() const { return error.empty(); }
};

TextConversion Utf8ToGbk(std::string_view utf8);
TextConversion GbkToUtf8(std::string_view gbk);

// GBK's two-byte characters as Unicode, for decoding many at once: the pair of lead
// byte 81-FE and trail byte 40-FE at (lead - 0x81) * kGbkTrails + (trail - 0x40),
// 0 where a pair is no character. Empty when the system has no GBK converter.
inline constexpr int kGbkLeads = 0xFE - 0x81 + 1;
inline constexpr int kGbkTrails = 0xFE - 0x40 + 1;
std::vector<char32_t> GbkPairTable();

}  // namespace platform
