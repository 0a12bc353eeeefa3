#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace protocol {

// A piece of a byte stream: a whole frame as it crossed the link (7E 01 through the
// byte after its closing 7E, escapes kept), or a run of bytes outside any frame.
struct StreamPiece {
    bool frame = false;
    std::vector<std::uint8_t> bytes;

    bool operator==(const StreamPiece&) const = default;
};

// Cuts one direction of a link into frames, whatever the chunks it arrives in. A
// frame begins with 7E 01 and ends one byte after the next 7E (escaped content holds
// none). Bytes outside frames come out at the end of the chunk that brought them, so
// nothing waits for a frame that may never begin.
class FrameSplitter {
public:
    std::vector<StreamPiece> Feed(std::span<const std::uint8_t> bytes);
    // What is held back (a frame begun, a 7E that may begin one), as bytes outside a
    // frame: the stream has ended.
    std::optional<StreamPiece> Flush();

private:
    enum class State { Outside, StartMarker, InFrame, EndMarker };
    State state_ = State::Outside;
    std::vector<std::uint8_t> held_;
};

}  // namespace protocol
