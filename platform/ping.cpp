#include "platform/ping.h"

#include <array>
#include <cstring>

namespace platform {

std::optional<std::uint32_t> ParseDottedAddress(std::string_view text)
{
    std::array<std::uint8_t, 4> bytes{};
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == at || end - at > 3) return std::nullopt;
        int value = 0;
        for (std::size_t i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
        if (value > 255) return std::nullopt;
        bytes[static_cast<std::size_t>(parts)] = static_cast<std::uint8_t>(value);
        ++parts;
        if (parts < 4) {
            if (end >= text.size() || text[end] != '.') return std::nullopt;
            at = end + 1;
        } else if (end != text.size()) {
            return std::nullopt;
        }
    }
    // Network byte order: the first part in the first byte, whatever the machine's order.
    std::uint32_t address = 0;
    std::memcpy(&address, bytes.data(), bytes.size());
    return address;
}

}  // namespace platform
