#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// A frame as the operator types it: hex pairs separated by blanks, the last pair with
// or without its blank, digits in either case; blanks before, between and after the
// pairs may be repeated. FrameText the bench writes itself reads as the same bytes.
struct TypedFrame {
    std::vector<std::uint8_t> bytes;
    std::string error;  // where and why the text is not that; empty when read

    bool ok() const { return error.empty(); }
};

// The bytes of a typed frame, or, for text that is not hex pairs (a lone digit, a
// character that is no hex digit, pairs run together), no bytes and an error that
// names the character's position (counted from 1).
TypedFrame ReadTypedFrame(std::string_view text);

}  // namespace protocol
