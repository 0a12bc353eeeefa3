#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bench/links/exchange_timing.h"
#include "bench/links/monitor.h"
#include "bench/links/reply_buffer.h"

namespace links {

// The bench's speed code for a rate: 9600 12, 19200 13, 38400 14, 115200 16,
// 230400 17, 460800 18, 921600 19, anything else (57600 among them) 15.
int BaudCode(int baudRate);

struct SerialRequest {
    std::string device;  // resolved from the port number (SERIALPORTS map or /dev/ttyS<n-1>)
    int port = 1;        // the number shown in the monitor lines
    int baudRate = 57600;
    int timeoutMs = 1000;  // ComboBox9: total and inter-character read time-out
    bool log = true;       // PORT, SEND and RECV lines; error and no-reply lines always
};

// The longest an exchange reads, from the moment its request goes out: the read
// time-out plus the line time of the request and of a reply that fills the buffer.
// Each byte may come just inside the inter-character time-out, but a sign that drips
// its reply so cannot hold the line for longer.
int SerialExchangeBoundMs(int timeoutMs, int baudRate, std::size_t requestBytes);

// One request/reply exchange over a serial port. Input waiting on the port is
// discarded before the request goes out. Result: 0 when the port cannot be opened or
// nothing came, else the unescaped count in the reply buffer (with the appended 00
// when the reply ended with its 7E). Never stores beyond the buffer. Reading stops at
// the inter-character time-out or at SerialExchangeBoundMs, whichever comes first,
// and what came by then counts as a reply cut off. The reply times go to timing when
// given. The SEND line shows the bytes, or the operator's text when the frame was
// typed (see LogSendLine).
int SerialExchange(const SerialRequest& request, std::span<const std::uint8_t> bytes, ReplyBuffer& reply,
                   Monitor& monitor, ExchangeTiming* timing = nullptr, std::string_view typed = {});

}  // namespace links
