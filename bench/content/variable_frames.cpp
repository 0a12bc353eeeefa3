/*
 * Builds the Variable page's frames and decodes its one reply: VRAM/VROM variable writes, MRED
 * memory reads and the MWRD fill of eight FF bytes. It also holds the address and list helpers the
 * page uses to fill its controls. Each builder returns a FrameBuild holding the frame bytes or an
 * error message, and only BuildVariableFrame reports an error.
 */
#include "bench/content/variable_frames.h"

#include "protocol/reply_view.h"
#include "protocol/wire_frame.h"

namespace content {

FrameBuild BuildVariableFrame(const VariableOptions& options)
{
    const int n = static_cast<int>(options.bytes.size());
    // An over-long string is refused, not truncated, and the message gives the excess: n =
    // kMaxVariableBytes + 3 reports too long by 3.
    if (n > kMaxVariableBytes) {
        return {{},
                std::string(options.flash ? "VROM" : "VRAM") + ": variable string holds " +
                    std::to_string(n) + " bytes, too long by " + std::to_string(n - kMaxVariableBytes) +
                    " (a frame carries at most " + std::to_string(kMaxVariableBytes) + ")"};
    }
    std::vector<std::uint8_t> data;
    // A negative number, meaning no combo selection, goes out as FF.
    data.push_back(options.number < 0 ? 0xFF : static_cast<std::uint8_t>(options.number));
    data.push_back(static_cast<std::uint8_t>(n));
    data.insert(data.end(), options.bytes.begin(), options.bytes.end());
    return {*protocol::BenchFrame(options.signId, options.flash ? "VROM" : "VRAM", data), {}};
}

std::vector<std::string> VariableIdEntries(bool flash)
{
    std::vector<std::string> entries;
    const int count = flash ? kFlashVariableCount : kRamVariableCount;
    for (int i = 0; i < count; ++i) entries.push_back((flash ? "Var-ROM " : "Var-RAM ") + std::to_string(i));
    return entries;
}

std::uint32_t FlashVariableAddress(int number)
{
    return kFlashVariableBase + kFlashVariableStride * static_cast<std::uint32_t>(number);
}

std::uint32_t PresetAddress(int forecourt, int window)
{
    // Each forecourt has six slots, and a negative selection counts as 0. For example, forecourt 2
    // and window 3 give slot 15, at kPresetBase + 15 * kPresetStride.
    const int slot = 6 * (forecourt < 0 ? 0 : forecourt) + (window < 0 ? 0 : window);
    return kPresetBase + kPresetStride * static_cast<std::uint32_t>(slot);
}

std::vector<std::string> MredModeEntries() { return {"Flash", "Com1", "Com2", "Com5", "RAM"}; }

std::uint8_t MredMemoryByte(int modePosition, int variablePosition)
{
    // Position 4 is the RAM entry of MredModeEntries, and for it the variable index is added to
    // kRamMemoryBase. Positions 0 ... 3 are sent as they stand, and no selection is sent as FF.
    if (modePosition == 4) return static_cast<std::uint8_t>(kRamMemoryBase + variablePosition);
    return modePosition < 0 ? 0xFF : static_cast<std::uint8_t>(modePosition);
}

FrameBuild BuildMredFrame(const MredOptions& options)
{
    // Only the low 24 bits of the address are carried, high byte first, and the count is cut to
    // one byte.
    const std::uint8_t data[] = {options.memory,
                                 static_cast<std::uint8_t>(options.address >> 16),
                                 static_cast<std::uint8_t>(options.address >> 8),
                                 static_cast<std::uint8_t>(options.address),
                                 0x00,
                                 static_cast<std::uint8_t>(options.count)};
    return {*protocol::BenchFrame(options.signId, "MRED", data), {}};
}

std::optional<std::string> DecodeMredReply(std::span<const std::uint8_t> buffer, int result, int count)
{
    const protocol::ReplyView reply(buffer, result);
    if (reply.State() != protocol::ReplyState::Ok) return std::nullopt;
    std::string text;
    // Copies bytes from offset 14 up to the data end, stopping at the first 00 or after count
    // characters. A reply that is not Ok gives nullopt, while an Ok reply with no text gives an
    // empty string.
    for (std::size_t i = 14; i < reply.DataEnd() && static_cast<int>(text.size()) < count; ++i) {
        if (reply.At(i) == 0x00) break;
        text.push_back(static_cast<char>(reply.At(i)));
    }
    return text;
}

FrameBuild BuildFillFrame(std::uint16_t signId, std::uint32_t address)
{
    // All 32 address bits are sent here, high byte first, followed by eight FF bytes.
    const std::uint8_t data[] = {static_cast<std::uint8_t>(address >> 24),
                                 static_cast<std::uint8_t>(address >> 16),
                                 static_cast<std::uint8_t>(address >> 8),
                                 static_cast<std::uint8_t>(address),
                                 0xFF,
                                 0xFF,
                                 0xFF,
                                 0xFF,
                                 0xFF,
                                 0xFF,
                                 0xFF,
                                 0xFF};
    return {*protocol::BenchFrame(signId, "MWRD", data), {}};
}

}  // namespace content
