/*
 * Builds EVEN frames for the sign's event mode. Each sub-command builder returns an EventCommand
 * of a sub-command byte and a payload, and EventFrame wraps one into the bench frame with its
 * length byte. Areas and window headers are narrowed to their wire widths here and serialised by
 * protocol::content. This lets the page hand over the values it parsed as long long.
 */
#include "bench/events/event_frame.h"

#include <string>

#include "protocol/content/window_header.h"
#include "protocol/wire_frame.h"

namespace events {
namespace {

// Each keeps one byte of the value: 0x012C gives Low 2C and High 01, and bits above 16 are
// dropped.
std::uint8_t Low(long long value) { return static_cast<std::uint8_t>(value & 0xFF); }

std::uint8_t High(long long value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }

// The area as the wire holds it: 16 bits of X and Width, 8 of Y and Height.
protocol::content::WindowArea WireArea(const Area& area)
{
    // Masking keeps only the low 16 bits of X and Width, so an X of 70000 goes out as 4464.
    return {static_cast<std::uint16_t>(area.x & 0xFFFF), static_cast<std::uint16_t>(area.width & 0xFFFF),
            Low(area.y), Low(area.height)};
}

// The six area bytes always come first; ClearScreen, ActionFromMemB and Flash differ only in the
// tail.
std::vector<std::uint8_t> AreaThen(const Area& area, std::initializer_list<std::uint8_t> tail)
{
    const auto bytes = AreaBytes(area);
    std::vector<std::uint8_t> payload;
    payload.reserve(bytes.size() + tail.size());
    for (std::uint8_t b : bytes) payload.push_back(b);
    for (std::uint8_t b : tail) payload.push_back(b);
    return payload;
}

}  // namespace

protocol::FrameBuild EventFrame(std::uint16_t signId, const EventCommand& command)
{
    // The message is built before the check because it is passed on both paths.
    const std::string tooLong = "EVEN data of " + std::to_string(command.payload.size()) +
                                " bytes do not fit the frame's length byte: not sent";
    // 249 is the largest payload whose m + 6 still fits one byte (249 + 6 = 255). A longer payload
    // returns an empty build carrying the message.
    if (command.payload.size() > kMaxEventPayload) return {{}, tooLong};
    // The data start with the sub-command and m; the m payload bytes follow.
    std::vector<std::uint8_t> data{command.sub, static_cast<std::uint8_t>(command.payload.size())};
    data.insert(data.end(), command.payload.begin(), command.payload.end());
    return protocol::FrameBuild::Of(protocol::BenchFrame(signId, "EVEN", data), tooLong);
}

// Any negative position, not only -1, gives FF.
std::uint8_t PositionByte(int position) { return position < 0 ? 0xFF : static_cast<std::uint8_t>(position); }

std::array<std::uint8_t, 6> AreaBytes(const Area& area)
{
    return protocol::content::WriteWindowArea(WireArea(area));
}

std::uint8_t WindowMask(const std::array<bool, 7>& ticked)
{
    // Bit 7 starts set. Ticking windows 1 and 3 adds bits 0 and 2, giving 85.
    std::uint8_t mask = 0x80;
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        if (ticked[i]) mask |= static_cast<std::uint8_t>(1u << i);
    }
    return mask;
}

std::array<std::uint8_t, 20> WindowHeaderBytes(const WindowHeader& header)
{
    // Copied field by field; only the area is narrowed on the way.
    protocol::content::WindowHeader wire;
    wire.window = header.window;
    wire.area = WireArea(header.area);
    wire.action = header.action;
    wire.speed = header.speed;
    wire.stay = header.stay;
    wire.times = header.times;
    wire.sendTo = header.sendTo;
    wire.multiLines = header.multiLines;
    wire.align = header.align;
    wire.colour = header.color;
    wire.word16 = header.word16;
    wire.word18 = header.word18;
    return protocol::content::WriteWindowHeader(wire);
}

EventCommand ExitEvent() { return {0x00, {}}; }

// 04 00 is the same pair StartEventAt(1024) would send.
EventCommand InitialEvent() { return {0x01, {0x04, 0x00}}; }

// The file id goes high byte first here, unlike the area words: file id 300 gives 01 2C.
EventCommand StartEventAt(int startFileId) { return {0x01, {High(startFileId), Low(startFileId)}}; }

EventCommand ClearScreen(const Area& area, int memory)
{
    return {0x02, AreaThen(area, {PositionByte(memory)})};
}

EventCommand ActionFromMemB(const Area& area, int action)
{
    return {0x03, AreaThen(area, {0x00, PositionByte(action)})};
}

EventCommand MoveLines(long long lines, bool black, bool down)
{
    // Only the low byte of the line count is sent, so 300 lines go out as 2C.
    return {0x04,
            {Low(lines), static_cast<std::uint8_t>(black ? 1 : 0), static_cast<std::uint8_t>(down ? 1 : 0)}};
}

EventCommand Flash(const Area& area, bool flashing)
{
    return {0x05, AreaThen(area, {0x00, static_cast<std::uint8_t>(flashing ? 1 : 0)})};
}

std::optional<EventCommand> TextOut(const WindowHeader& header, std::span<const std::uint8_t> text)
{
    // 229 text bytes plus the 20-byte header make 249, the most EventFrame accepts.
    if (text.size() > kMaxEventText) return std::nullopt;
    const auto head = WindowHeaderBytes(header);
    EventCommand command{0x06, std::vector<std::uint8_t>(head.begin(), head.end())};
    command.payload.insert(command.payload.end(), text.begin(), text.end());
    return command;
}

EventCommand StartWindows(std::uint8_t mask) { return {0x07, {mask, 0x00}}; }

EventCommand ClearBuffers(std::uint8_t mask) { return {0x08, {mask}}; }

EventCommand SendLink(WindowHeader header, int fileId)
{
    // header is a copy, so the caller's font words stay as they were. The file id replaces word16
    // with its low 16 bits, and word18 is forced to 0.
    header.word16 = static_cast<std::uint16_t>(fileId);
    header.word18 = 0;
    const auto head = WindowHeaderBytes(header);
    return {0x09, std::vector<std::uint8_t>(head.begin(), head.end())};
}

}  // namespace events
