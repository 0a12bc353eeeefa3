#pragma once

#include <string>
#include <string_view>

namespace platform {

// The clear errors of a failed conversion, worded the same on every system. offset
// is where the conversion stopped in the input; incomplete says the input ended
// inside a character.
std::string DescribeUtf8Failure(std::string_view utf8, std::size_t offset, bool incomplete);
std::string DescribeGbkFailure(std::string_view gbk, std::size_t offset, bool incomplete);

// Length of the UTF-8 sequence that starts with this byte, 0 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char lead);

}  // namespace platform
