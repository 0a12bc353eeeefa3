#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/frame_build.h"

namespace content {

// Builders return the frame's bytes or the reason it cannot be sent.
using protocol::FrameBuild;

// The sign id of EditSignEdit: its decimal number, high byte first on the wire
// (the number is taken modulo 65536).
std::optional<std::uint16_t> ParseSignId(std::string_view text);

}  // namespace content
