/*
 * Reads the hex text an operator types into frame bytes and refuses at the first character that
 * breaks the form. ReadTypedFrame walks the text pair by pair. On a fault, Refused builds the
 * message: CharacterNumber gives the position in characters, and Shown gives a readable form of
 * the offending character.
 */
#include "protocol/typed_frame.h"

namespace protocol {
namespace {

constexpr std::string_view kForm = " (a frame is hex byte pairs separated by blanks)";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The position the operator sees: characters, not the bytes of their UTF-8 form.
std::size_t CharacterNumber(std::string_view text, std::size_t at)
{
    // Counts the non-continuation bytes before `at`. In "é 0", where é takes two bytes, the byte
    // at index 3 is character 3.
    std::size_t number = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        if (!IsContinuation(text[i])) ++number;
    return number;
}

// The character at `at` as it can be read in a monitor line: itself when printable,
// else its code.
std::string Shown(std::string_view text, std::size_t at)
{
    const auto code = static_cast<unsigned char>(text[at]);
    if (code >= 0x20 && code < 0x7F) return std::string("'") + text[at] + "'";
    // A UTF-8 lead byte is shown together with its continuation bytes. A control byte, DEL or a
    // stray continuation byte is shown by its hex code.
    if (code >= 0xC0) {
        std::size_t end = at + 1;
        while (end < text.size() && IsContinuation(text[end])) ++end;
        return "'" + std::string(text.substr(at, end - at)) + "'";
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("(byte 0x") + kDigits[code >> 4] + kDigits[code & 0x0F] + ")";
}

TypedFrame Refused(std::string_view text, std::size_t at, const std::string& why)
{
    return {{},
            "Frame not sent: character " + std::to_string(CharacterNumber(text, at)) + " " + why +
                std::string(kForm)};
}

}  // namespace

TypedFrame ReadTypedFrame(std::string_view text)
{
    TypedFrame frame;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) return frame;
        const int high = HexValue(text[i]);
        if (high < 0) return Refused(text, i, Shown(text, i) + " is not a hex digit");
        // A lone digit is caught before the second character is checked, so "A" at the end, or "A
        // B", is reported as lone rather than as a bad digit.
        if (i + 1 == text.size() || IsBlank(text[i + 1]))
            return Refused(text, i, Shown(text, i) + " is a lone hex digit, a byte has two");
        const int low = HexValue(text[i + 1]);
        if (low < 0) return Refused(text, i + 1, Shown(text, i + 1) + " is not a hex digit");
        // Only space and tab end a pair here. In "ABC" the C counts as a pair run together, and in
        // "AB," the comma counts as no hex digit.
        if (i + 2 < text.size() && !IsBlank(text[i + 2])) {
            if (HexValue(text[i + 2]) >= 0)
                return Refused(text, i + 2, Shown(text, i + 2) + " follows a pair without a blank");
            return Refused(text, i + 2, Shown(text, i + 2) + " is not a hex digit");
        }
        frame.bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
    }
}

}  // namespace protocol
