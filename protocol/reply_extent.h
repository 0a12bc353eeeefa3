#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace protocol {

// The fewest bytes of a reply still to come, up to and including its closing 7E, given
// the bytes read so far (as they crossed the line, escaped). A reply is 7E 01, the id,
// the two length bytes, the length's worth of command and data, the check and 7E 00,
// so at least 13 bytes reach the closing 7E. Once the header is in and plain, its
// length counts; at most `lookAhead` bytes are promised beyond what was read, so a
// reply whose length lies, or a short one, costs little. For a well-formed reply never
// more than the bytes that will come.
std::size_t ReplyBytesToCome(std::span<const std::uint8_t> received, std::size_t lookAhead = 64);

}  // namespace protocol
