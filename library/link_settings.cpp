/*
 * Converts between the link keys of SendFrame.cfg and the values that Send and the exports use:
 * the link type, the baud code, the sign address and the broadcast address parts.
 */
#include "library/link_settings.h"

#include "platform/ipv4_text.h"
#include "platform/serial_line.h"

namespace signlink {

bool IsSerialLink(const std::optional<std::string>& commuPort)
{
    // Only ASCII letters are upper-cased, so "rs232" matches while " RS232" does not.
    std::string name = commuPort.value_or(std::string("RS232"));
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name == "RS232";
}

int BaudCodeForRate(long long rate) { return platform::SpeedCodeForRate(rate, kFallbackBaudCode); }

std::string SignAddress(long long screenId, std::string_view broadcastId, std::string_view ipHead)
{
    if (screenId == kAllSignsScreenId) return std::string(broadcastId);
    return std::string(ipHead) + "." + std::to_string(screenId / 256) + "." + std::to_string(screenId % 256);
}

std::array<std::int32_t, 4> IpPartsFromText(const std::optional<std::string>& text)
{
    if (!text) return {0, 0, 0, 0};
    const auto bytes = platform::ParseIpv4Loosely(*text);
    // The text is read by the loose parser, so the text decides which strings give four parts.
    if (!bytes) return {255, 255, 255, 255};
    return {(*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]};
}

std::string DottedFromParts(const std::array<std::int32_t, 4>& parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) text += '.';
        // Only the low byte is kept: -1 gives 255 and 256 gives 0.
        text += std::to_string(parts[i] & 0xFF);
    }
    return text;
}

}  // namespace signlink
