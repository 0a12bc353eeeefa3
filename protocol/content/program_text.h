#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::content {

// The text without leading and trailing blanks and control bytes (up to 0x20).
std::string_view TrimControl(std::string_view text);

// The largest icon number a text program's brace code carries in its two bytes.
inline constexpr int kMaxProgramBraceCode = 2047;

// A text program's bytes. An open code reads the low four bits of up to ten bytes as
// its digits ('0' + b & 0F); bytes beyond ten go out as they are.
struct ProgramText {
    std::vector<std::uint8_t> bytes;         // empty when a code is refused
    std::optional<std::string> refusedCode;  // the digits of a code that is no number up to 2047
};

// GBK in, trimmed here: "{n}" becomes its brace code (BraceCodeBytes), "{}" code 0,
// "{{" one 7B, an open code at the end nothing.
ProgramText ProgramTextBytes(std::string_view gbkText);

}  // namespace protocol::content
