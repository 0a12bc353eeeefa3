/*
 * Parses IPv4 text two ways. ParseIpv4Loosely reads one to four parts in decimal, octal (leading
 * 0) or hex (0x), lets the last part fill the bytes the earlier ones leave, and ignores whatever
 * follows a blank. ParseDottedIpv4 accepts only four decimal parts of one to three digits, each up
 * to 255, and can refuse leading zeros.
 */
#include "platform/ipv4_text.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitIn(char c, int base)
{
    // 99 is a digit in no base used here, so a character outside 0-9, a-f and A-F gives -1, as
    // does a digit too large for the base, such as 8 in octal.
    int value = 99;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// One part at `at` (which must start with a digit), as strtoul with base 0 reads
// it; at moves past it. nullopt when it exceeds 32 bits.
std::optional<std::uint64_t> Part(std::string_view text, std::size_t& at)
{
    int base = 10;
    if (text[at] == '0') {
        base = 8;
        // 0x makes hex only when a hex digit follows; "0x" alone reads as octal 0 and stops at the
        // x.
        const bool hex = at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
                         DigitIn(text[at + 2], 16) >= 0;
        if (hex) {
            base = 16;
            at += 2;
        }
    }
    std::uint64_t value = 0;
    for (; at < text.size() && DigitIn(text[at], base) >= 0; ++at) {
        value =
            value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(DigitIn(text[at], base));
        // Checked after each digit, so the 64-bit value never overflows before the test.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::array<std::uint8_t, 4>> ParseIpv4Loosely(std::string_view text)
{
    std::uint64_t parts[4] = {};
    std::size_t count = 0;
    std::size_t at = 0;
    for (;;) {
        // Each part must begin with a decimal digit, so empty text, a leading dot, two dots in a
        // row and a trailing dot are refused.
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
        const auto value = Part(text, at);
        if (!value) return std::nullopt;
        parts[count++] = *value;
        if (at < text.size() && text[at] == '.') {
            // A fifth part is refused, and each part followed by a dot must fit one byte.
            if (count == 4 || *value > 0xFF) return std::nullopt;
            ++at;
            continue;
        }
        break;
    }
    // Text after a blank is ignored; any other character left over fails the parse.
    if (at < text.size() && !IsBlank(text[at])) return std::nullopt;

    // The last part fills the bytes the others leave.
    const std::uint64_t last = parts[count - 1];
    // With count parts the last covers 5 - count bytes: "10.1" gives last 1, within 0xFFFFFF, and
    // the address 10.0.0.1.
    const std::uint64_t lastLimit = count == 1   ? 0xFFFFFFFFu
                                    : count == 2 ? 0xFFFFFFu
                                    : count == 3 ? 0xFFFFu
                                                 : 0xFFu;
    if (last > lastLimit) return std::nullopt;
    std::uint32_t address = static_cast<std::uint32_t>(last);
    for (std::size_t i = 0; i + 1 < count; ++i)
        address |= static_cast<std::uint32_t>(parts[i]) << (24 - 8 * i);
    return std::array<std::uint8_t, 4>{
        static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
        static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
}

std::optional<std::array<int, 4>> DottedParts(std::string_view text)
{
    std::array<int, 4> parts{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        const std::size_t start = at;
        int value = 0;
        // At most three digits are kept per part, so value stays under 1000 and is range-checked
        // later.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            value = value * 10 + (text[at] - '0');
        // A part with no digits or more than three fails: "1.2.3.0255" is refused here.
        if (at == start || at - start > 3) return std::nullopt;
        parts[i] = value;
    }
    // Nothing may follow the fourth part, not even a blank.
    if (at != text.size()) return std::nullopt;
    return parts;
}

std::optional<std::array<std::uint8_t, 4>> ParseDottedIpv4(std::string_view text, LeadingZeros zeros)
{
    const auto parts = DottedParts(text);
    if (!parts) return std::nullopt;
    if (zeros == LeadingZeros::Refused) {
        // A part that starts with 0 is that one digit: "0." or the end follows it.
        for (std::size_t at = 0; at + 1 < text.size(); ++at) {
            const bool partStart = at == 0 || text[at - 1] == '.';
            if (partStart && text[at] == '0' && text[at + 1] != '.') return std::nullopt;
        }
    }
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // DottedParts lets values up to 999 through, so 256 and above are refused here.
        if ((*parts)[i] > 255) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>((*parts)[i]);
    }
    return bytes;
}

}  // namespace platform
