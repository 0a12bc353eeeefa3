#include "platform/ping.h"

#include <cstring>

#include "platform/ipv4_text.h"

namespace platform {

std::optional<std::uint32_t> ParseDottedAddress(std::string_view text)
{
    const auto bytes = ParseDottedIpv4(text, LeadingZeros::ReadAsDecimal);
    if (!bytes) return std::nullopt;
    // Network byte order: the first part in the first byte, whatever the machine's order.
    std::uint32_t address = 0;
    std::memcpy(&address, bytes->data(), bytes->size());
    return address;
}

}  // namespace platform
