#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "bench/links/monitor.h"

namespace links {

// The SEND line of an exchange, written here for both links: the bytes that went out
// as FrameText. A frame the operator typed is echoed as typed on the serial link
// (typed is empty for a frame given in bytes), so the line shows what was asked for.
void LogSendLine(Monitor& monitor, std::span<const std::uint8_t> sent, std::string_view typed = {});

}  // namespace links
