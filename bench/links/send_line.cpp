/*
 * Writes the SEND monitor line without the separator, showing the operator's typed text when there
 * is any, else the sent bytes as hex text.
 */
#include "bench/links/send_line.h"

#include "protocol/frame_text.h"

namespace links {

void LogSendLine(Monitor& monitor, std::span<const std::uint8_t> sent, std::string_view typed)
{
    if (!typed.empty()) {
        MonitorLog(monitor, "SEND", typed, false);
        return;
    }
    MonitorLog(monitor, "SEND", protocol::HexText(sent), false);
}

}  // namespace links
