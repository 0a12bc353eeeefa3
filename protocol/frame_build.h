#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/frame_text.h"

namespace protocol {

// A built frame as the bytes that go to the wire, or the reason it cannot be sent.
// A frame whose content would not fit its length byte is refused here and never
// reaches the wire.
struct FrameBuild {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when the frame is good

    bool ok() const { return error.empty(); }
    // The frame as the operator sees it in EditHexData.
    std::string Text() const { return HexText(bytes); }

    // A frame that a builder could make, or the error when it could not.
    static FrameBuild Of(std::optional<std::vector<std::uint8_t>> frame, std::string error)
    {
        if (frame) return {std::move(*frame), {}};
        return {{}, std::move(error)};
    }
};

}  // namespace protocol
