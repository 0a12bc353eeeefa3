/*
 * Routes one exchange over the serial or TCP link that a SendRequest chooses. There are three
 * entry points: text the operator typed, a frame already in bytes, and ready wire bytes with the
 * link's own logging switched on or off. Typed text and byte frames must first pass the frame-text
 * length check, and typed text is then parsed into bytes. A refusal marks timing as not sent, logs
 * an ERROR line and returns 0 without opening either link.
 */
#include "bench/links/send_path.h"

#include <string>
#include <vector>

#include "protocol/frame_text.h"
#include "protocol/typed_frame.h"

namespace links {

namespace {

// The working buffer holds 2,047 characters; longer text is refused whole rather
// than cut, so a frame is never sent truncated.
bool FitsFrameText(std::size_t characters, Monitor& monitor, ExchangeTiming* timing)
{
    if (characters <= protocol::kMaxFrameTextChars) return true;
    if (timing) timing->notSent = true;
    MonitorLog(monitor, "ERROR",
               "Frame text too long: " + std::to_string(characters) + " characters, the limit is " +
                   std::to_string(protocol::kMaxFrameTextChars),
               true);
    return false;
}

int Exchange(const SendRequest& request, std::span<const std::uint8_t> bytes, std::string_view typed,
             ReplyBuffer& reply, Monitor& monitor, ExchangeTiming* timing)
{
    // Only Rs232 goes to the serial port; any other link value goes over TCP, where the typed text
    // is not used.
    if (request.link == Link::Rs232)
        return SerialExchange(request.serial, bytes, reply, monitor, timing, typed);
    return TcpExchange(request.tcp, bytes, reply, monitor, timing);
}

}  // namespace

int SendFrameText(const SendRequest& request, std::string_view frameText, ReplyBuffer& reply,
                  Monitor& monitor, ExchangeTiming* timing)
{
    if (!FitsFrameText(frameText.size(), monitor, timing)) return 0;
    const protocol::TypedFrame frame = protocol::ReadTypedFrame(frameText);
    // A parse failure is handled like an over-long text: timing is marked, the parser's own
    // message is logged and nothing is sent.
    if (!frame.ok()) {
        if (timing) timing->notSent = true;
        MonitorLog(monitor, "ERROR", frame.error, true);
        return 0;
    }
    return Exchange(request, frame.bytes, frameText, reply, monitor, timing);
}

int SendFrame(const SendRequest& request, std::span<const std::uint8_t> frame, ReplyBuffer& reply,
              Monitor& monitor, ExchangeTiming* timing)
{
    // Each byte takes three characters of FrameText, so 682 bytes (2,046 characters) pass and 683
    // bytes (2,049) are refused.
    if (!FitsFrameText(3 * frame.size(), monitor, timing)) return 0;
    return Exchange(request, frame, {}, reply, monitor, timing);
}

int ExchangeBytes(const SendRequest& request, std::span<const std::uint8_t> wire, bool log,
                  ReplyBuffer& reply, Monitor& monitor, ExchangeTiming* timing)
{
    if (request.link == Link::Rs232) {
        // The log switch is set on copies, so the caller's request keeps its own setting for later
        // exchanges.
        SerialRequest serial = request.serial;
        serial.log = log;
        return SerialExchange(serial, wire, reply, monitor, timing);
    }
    TcpRequest tcp = request.tcp;
    tcp.log = log;
    return TcpExchange(tcp, wire, reply, monitor, timing);
}

}  // namespace links
