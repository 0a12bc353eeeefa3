/*
 * Turns the raw reply buffers of the sign's three queries into values for the page: a power flag,
 * a version line and up to three analogue readings. Two further helpers map a reading to a keypad
 * key or a voltage line. Each reader first bounds itself by protocol::ReplyDataEnd, so only bytes
 * inside the reply's data are read. The text and word helpers in the unnamed namespace take that
 * end, or an offset already checked against it.
 */
#include "bench/device/device_replies.h"

#include <array>
#include <cstdio>

#include "protocol/reply_view.h"

namespace device {
namespace {

// Shared by the power and version readers; AdcFromReply tests only the count and skips the 7E
// test.
bool HasFrame(std::span<const std::uint8_t> reply, int count)
{
    return count > 0 && !reply.empty() && reply[0] == 0x7E;
}

// The text at an offset up to its first zero byte, at most `most` characters and no
// further than the data go; "-" when the data end before it.
std::string CutText(std::span<const std::uint8_t> reply, std::size_t dataEnd, std::size_t offset,
                    std::size_t most)
{
    // An offset at or past the data end yields "-", while a zero byte right at the offset yields
    // an empty text, so the version line can show either.
    if (offset >= dataEnd) return "-";
    std::string text;
    for (std::size_t i = offset; i < dataEnd && i < offset + most && reply[i] != 0; ++i)
        text += static_cast<char>(reply[i]);
    return text;
}

// Strips bytes at or below the space from both ends. In the version line this only removes
// trailing blanks: an empty NAME leaves the line ending in "[NAME]:".
std::string Trim(const std::string& text)
{
    // Blanks and control characters, as the window's trim does.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

std::uint16_t LowFirstWord(std::span<const std::uint8_t> reply, std::size_t offset)
{
    // There is no bounds check here; callers pass offsets with offset + 2 within the data end.
    // Bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(reply[offset] | (reply[offset + 1] << 8));
}

// Indexed by key minus one; KeypadKey scans one of the two rows in order and stops at the first
// match.
constexpr std::array<int, 15> kNewKeypad{154, 16, 27, 21, 37, 46, 62, 76, 88, 98, 113, 128, 138, 149, 171};
constexpr std::array<int, 15> kOldKeypad{170, 7, 13, 19, 24, 34, 42, 59, 73, 85, 96, 111, 126, 137, 147};

}  // namespace

std::optional<bool> PowerStateFromReply(std::span<const std::uint8_t> reply, int count)
{
    // A ReplyDataEnd of 11 or less means byte 11 lies outside the data, so nothing is reported
    // rather than a byte left by an earlier reply.
    if (!HasFrame(reply, count) || protocol::ReplyDataEnd(reply, count) <= 11) return std::nullopt;
    return reply[11] == 0x01;
}

std::optional<std::string> VersionFromReply(std::span<const std::uint8_t> reply, int count)
{
    if (!HasFrame(reply, count)) return std::nullopt;
    const std::size_t end = protocol::ReplyDataEnd(reply, count);
    // SUB and AVR are cut in buffer order but printed AVR before SUB.
    const std::string arm = CutText(reply, end, 16, 16);
    const std::string sub = CutText(reply, end, 32, 8);
    const std::string avr = CutText(reply, end, 40, 8);
    const std::string name = CutText(reply, end, 82, 16);
    return Trim("[ARM]: " + arm + "   [AVR]: " + avr + "   [SUB]: " + sub + "   [NAME]: " + name);
}

std::optional<AdcReadings> AdcFromReply(std::span<const std::uint8_t> reply, int count)
{
    if (count <= 0) return std::nullopt;
    const std::size_t end = protocol::ReplyDataEnd(reply, count);
    // held starts at 0 here and counts up as each word is read, overriding the struct's default of
    // 3.
    AdcReadings readings{0, 0, 0, 0};
    std::uint16_t* const fields[] = {&readings.a1, &readings.a2, &readings.a3};
    // Stops at the first word that would cross the data end. With the data ending at 14, A1 (bytes
    // 11 and 12) is read, then 13 + 2 > 14 stops the loop: held is 1 and A2 and A3 stay 0.
    for (std::size_t offset = 11; readings.held < 3 && offset + 2 <= end; offset += 2)
        *fields[readings.held++] = LowFirstWord(reply, offset);
    return readings;
}

int KeypadKey(std::uint16_t a1, bool newKeypad)
{
    // A1 of 64 gives x = 16, which lies in 14..18 of the new row's second entry, so the key is 2.
    // The old row has no entry within 2 of 16, so it gives 0.
    const double x = a1 * 0.25;
    const auto& row = newKeypad ? kNewKeypad : kOldKeypad;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] - 2 <= x && x <= row[i] + 2) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string VoltageText(const AdcReadings& readings)
{
    // Counts times 5 mV, in hundredths of a volt, so no float rounding is involved.
    auto volts = [](std::uint16_t counts) {
        // 1000 counts give 500 hundredths, "5.00". 3 counts (15 mV) give 1 + 1 = 2, "0.02".
        const unsigned hundredths = counts / 2u + (counts % 2u);  // 0.005 V, rounded half up
        char text[16];
        std::snprintf(text, sizeof text, "%u.%02u", hundredths / 100, hundredths % 100);
        return std::string(text);
    };
    auto shown = [&](std::uint16_t counts, int index) {
        // index is compared with held, so a reading beyond the count shows "-" even though its
        // field holds 0.
        return index < readings.held ? volts(counts) + "V" : std::string("-");
    };
    return shown(readings.a1, 0) + "  " + shown(readings.a2, 1) + "  " + shown(readings.a3, 2) + " ";
}

}  // namespace device
