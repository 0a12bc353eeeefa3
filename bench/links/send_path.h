#pragma once

#include <string>
#include <string_view>

#include "bench/links/monitor.h"
#include "bench/links/reply_buffer.h"
#include "bench/links/serial_exchange.h"
#include "bench/links/tcp_exchange.h"

namespace links {

enum class Link { Rs232 = 0, Tcpip = 1 };

// The link an exchange goes over: the link choice and the panels' settings.
struct SendRequest {
    Link link = Link::Rs232;
    SerialRequest serial;  // device, port, baud and time-out of the serial panel
    TcpRequest tcp;        // address of the network panel
};

// Converts the operator's typed FrameText to bytes and runs one exchange over the
// chosen link (the serial SEND line echoes the text as typed). The text is read as
// the operator may type it (protocol::ReadTypedFrame); text that is not hex pairs,
// or longer than 2,047 characters, is refused with an ERROR line and nothing is sent
// (result 0). A positive result is the reply's byte count in the buffer. The reply
// times go to timing when given.
int SendFrameText(const SendRequest& request, std::string_view frameText, ReplyBuffer& reply,
                  Monitor& monitor, ExchangeTiming* timing = nullptr);

// The same for a frame already in bytes: the SEND line shows the bytes as FrameText,
// and a frame whose FrameText would pass 2,047 characters (3 per byte) is refused
// the same way.
int SendFrame(const SendRequest& request, std::span<const std::uint8_t> frame, ReplyBuffer& reply,
              Monitor& monitor, ExchangeTiming* timing = nullptr);

// One exchange of ready wire bytes over the chosen link. With log off the exchange
// writes no PORT, SEND or RECV lines of its own; error and no-reply lines still appear.
int ExchangeBytes(const SendRequest& request, std::span<const std::uint8_t> wire, bool log,
                  ReplyBuffer& reply, Monitor& monitor, ExchangeTiming* timing = nullptr);

}  // namespace links
