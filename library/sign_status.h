#pragma once

#include <cstdint>

namespace signlink {

// A stored reply (as SF_GetReturnValue gives it) holds the sign id, the length and
// the command letters, then the sign's status: offset 10 of the frame on the wire.
inline constexpr int kReplyStatusAt = 8;

// What a sign means by the status of its reply, in a few words.
const char* SignStatusMeaning(std::uint8_t status);

}  // namespace signlink
