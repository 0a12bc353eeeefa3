/*
 * Builds the Setup page's maintenance frames. Six of them go to the all-signs id through
 * AllSignsFrame, version and beep carry the given sign id, and update exit is two raw bytes with
 * no frame. Only BeepFrame can return an error. ReplyDelayOfItem turns a list item into the delay
 * that BaudFrame takes.
 */
#include "bench/device/device_frames.h"

#include <array>
#include <vector>

#include "bench/fields/integer_field.h"
#include "protocol/wire_frame.h"

namespace device {
namespace {

// Maps a list position to a byte, with -1 (nothing chosen) sent as FF.
std::uint8_t PositionByte(int index) { return index < 0 ? 0xFF : static_cast<std::uint8_t>(index); }

protocol::FrameBuild AllSignsFrame(std::string_view command, std::span<const std::uint8_t> data)
{
    return {*protocol::BenchFrame(protocol::kAllSignsId, command, data), {}};
}

}  // namespace

protocol::FrameBuild BrightnessFrame(bool manual, int levelIndex)
{
    std::array<std::uint8_t, 16> data{};
    data[0] = 0x04;
    data[1] = manual ? 0x00 : 0x01;
    data[2] = manual ? PositionByte(levelIndex) : 0x00;
    return AllSignsFrame("BRIG", data);
}

protocol::FrameBuild BaudFrame(int baudRate, int replyDelayMs)
{
    // The rate is divided by 9600 before the offset is added, so 19200 gives 0x32 and a rate that
    // is not a multiple of 9600 rounds down.
    const std::array<std::uint8_t, 2> data{static_cast<std::uint8_t>(0x30 + baudRate / 9600),
                                           static_cast<std::uint8_t>(replyDelayMs)};
    return AllSignsFrame("BAUD", data);
}

std::optional<int> ReplyDelayOfItem(std::string_view item)
{
    const std::size_t colon = item.find(':');
    // Any item containing a colon gives 0, not only the default item.
    if (colon != std::string_view::npos) return 0;  // "0: Default Slow"
    const fields::IntegerField field = fields::ParseIntegerField(item);
    if (!field.value) return std::nullopt;
    return static_cast<int>(*field.value);
}

protocol::FrameBuild PowerFrame(PowerAction action)
{
    const std::array<std::uint8_t, 7> data{static_cast<std::uint8_t>(action), 0, 0, 0, 0, 0, 0};
    return AllSignsFrame("PWON", data);
}

protocol::FrameBuild ShowIdFrame(bool show)
{
    const std::array<std::uint8_t, 1> data{static_cast<std::uint8_t>(show ? 0x11 : 0x10)};
    return AllSignsFrame("STID", data);
}

protocol::FrameBuild UpdateFrame() { return AllSignsFrame("UPDT", {}); }

protocol::FrameBuild UpdateExitFrame() { return {{0x61, 0x32}, {}}; }

protocol::FrameBuild VersionFrame(std::uint16_t signId)
{
    return {*protocol::BenchFrame(signId, "QVER", {}), {}};
}

protocol::FrameBuild AdcFrame() { return AllSignsFrame("GADC", {}); }

protocol::FrameBuild BeepFrame(std::uint16_t signId, int mode, std::string_view timeItem)
{
    std::uint8_t time = 0;
    if (mode == 0) {
        const std::size_t colon = timeItem.find(':');
        if (colon == std::string_view::npos) return {{}, "no beep time in " + std::string(timeItem)};
        // Only the text before the first colon is parsed, and the value is cut to one byte.
        const fields::IntegerField field = fields::ParseIntegerField(timeItem.substr(0, colon));
        if (!field.value) return {{}, "no beep time in " + std::string(timeItem)};
        time = static_cast<std::uint8_t>(*field.value);
    }
    const std::array<std::uint8_t, 2> data{PositionByte(mode), time};
    return {*protocol::BenchFrame(signId, "BEEP", data), {}};
}

}  // namespace device
