/*
 * Converts between markup tokens and their text, and between colours or icon numbers and their
 * byte codes. Writing and reading search the same two tables: clock fields by exact text, numbered
 * kinds by prefix. A braced number is an icon, and a bracketed plain number that matches neither
 * table is a variable colour offset by 16. Numbers go through from_chars and must fit an int.
 */
#include "protocol/content/markup_token.h"

#include <charconv>
#include <limits>

namespace protocol::content {
namespace {

// Indexed in SignColour's order, so Pink, the fifth enumerator, has code 7.
constexpr std::array<int, 8> kColourCodes{0, 1, 2, 3, 7, 8, 9, 13};

struct Named {
    MarkupKind kind;
    std::string_view text;
};
// Reading matches these texts exactly, so "DHH" and "DH" cannot be mistaken for each other
// whatever their order.
constexpr std::array<Named, 10> kClockFields{{{MarkupKind::Year, "DY"},
                                              {MarkupKind::Month, "Dl"},
                                              {MarkupKind::Day, "Dd"},
                                              {MarkupKind::Hour2, "DHH"},
                                              {MarkupKind::Minute2, "DMM"},
                                              {MarkupKind::Second2, "DSS"},
                                              {MarkupKind::Hour, "DH"},
                                              {MarkupKind::Minute, "DM"},
                                              {MarkupKind::Second, "DS"},
                                              {MarkupKind::Weekday, "DW"}}};
// Matched by prefix and case: "CV3" starts only with "CV", so it is a flash variable, while "Cv3"
// is a RAM one.
constexpr std::array<Named, 3> kNumbered{
    {{MarkupKind::Colour, "FC"}, {MarkupKind::RamVariable, "Cv"}, {MarkupKind::FlashVariable, "CV"}}};

// The variable strings' colour markup counts from 16.
constexpr long long kVariableColourBase = 16;

// The whole text as a decimal number (a sign allowed, as the sign reads it).
std::optional<long long> Number(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus but no plus and no spaces, and the whole text must be used,
    // so "12a" and values beyond long long are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> IntNumber(std::string_view text)
{
    const auto value = Number(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

// colour must be one of the eight enumerators, because its value indexes the table directly.
int ColourCode(SignColour colour) { return kColourCodes[static_cast<std::size_t>(colour)]; }

std::optional<SignColour> ColourOfCode(int code)
{
    for (std::size_t i = 0; i < kColourCodes.size(); ++i) {
        if (kColourCodes[i] == code) return static_cast<SignColour>(i);
    }
    return std::nullopt;
}

std::string WriteMarkup(const MarkupToken& token)
{
    for (const Named& field : kClockFields) {
        if (field.kind == token.kind) return "[" + std::string(field.text) + "]";
    }
    for (const Named& numbered : kNumbered) {
        if (numbered.kind == token.kind)
            return "[" + std::string(numbered.text) + std::to_string(token.number) + "]";
    }
    if (token.kind == MarkupKind::Icon) return "{" + std::to_string(token.number) + "}";
    // Any kind not matched above is written as a variable colour, so number 2 becomes "[18]".
    return "[" + std::to_string(kVariableColourBase + token.number) + "]";
}

std::optional<MarkupToken> ReadMarkup(std::string_view token)
{
    // Fewer than two characters cannot hold both brackets; "[]" leaves no inner text, and that
    // matches nothing below.
    if (token.size() < 2) return std::nullopt;
    const std::string_view inner = token.substr(1, token.size() - 2);
    if (token.front() == '{' && token.back() == '}') {
        if (const auto number = IntNumber(inner)) return MarkupToken{MarkupKind::Icon, *number};
        return std::nullopt;
    }
    if (token.front() != '[' || token.back() != ']') return std::nullopt;
    for (const Named& field : kClockFields) {
        if (inner == field.text) return MarkupToken{field.kind, 0};
    }
    for (const Named& numbered : kNumbered) {
        if (!inner.starts_with(numbered.text)) continue;
        if (const auto number = IntNumber(inner.substr(numbered.text.size())))
            return MarkupToken{numbered.kind, *number};
    }
    // Reached only after no clock field or numbered prefix matched: "[18]" gives VariableColour 2
    // and "[5]" gives -11.
    if (const auto value = Number(inner)) {
        const long long code = *value - kVariableColourBase;
        if (code >= std::numeric_limits<int>::min() && code <= std::numeric_limits<int>::max())
            return MarkupToken{MarkupKind::VariableColour, static_cast<int>(code)};
    }
    return std::nullopt;
}

std::array<std::uint8_t, 2> BraceCodeBytes(int number)
{
    // For example, number 300 gives 0x80 + 18 = 0x92, then 0x10 + 12 = 0x1C.
    return {static_cast<std::uint8_t>(0x80 + number / 16), static_cast<std::uint8_t>(0x10 + number % 16)};
}

std::optional<int> ReadBraceCode(std::uint8_t lead, std::uint8_t next)
{
    // Inverse of BraceCodeBytes: 92 1C gives 18 * 16 + 12 = 300. Any lead from 80 up is accepted,
    // so FF 1F reads as 127 * 16 + 15 = 2047.
    if (lead < 0x80 || next < 0x10 || next > 0x1F) return std::nullopt;
    return (lead - 0x80) * 16 + (next - 0x10);
}

}  // namespace protocol::content
