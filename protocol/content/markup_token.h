#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol::content {

// The colours the sign's [FCn] markup names, in the order of their codes: 0 red,
// 1 green, 2 yellow, 3 blue, 7 pink, 8 cyan, 9 white, 13 black.
enum class SignColour { Red, Green, Yellow, Blue, Pink, Cyan, White, Black };
int ColourCode(SignColour colour);
// nullopt for a code that names no colour.
std::optional<SignColour> ColourOfCode(int code);

// The markup a text carries. The clock fields: [DY] [Dl] [Dd] two digits of year,
// month and day; [DHH] [DMM] [DSS] two digits, [DH] [DM] [DS] plain digits of the
// time; [DW] the weekday. [FCn] a colour code, [Cvn] and [CVn] a RAM and a flash
// variable, {n} an icon (brace code n), and in variable strings [16 + n] a colour code.
enum class MarkupKind {
    Year,
    Month,
    Day,
    Hour2,
    Minute2,
    Second2,
    Hour,
    Minute,
    Second,
    Weekday,
    Colour,
    RamVariable,
    FlashVariable,
    Icon,
    VariableColour,
};

struct MarkupToken {
    MarkupKind kind = MarkupKind::Year;
    int number = 0;  // the n of the numbered kinds; 0 for the clock fields
    bool operator==(const MarkupToken&) const = default;
};

// The token with its brackets or braces: "[FC1]", "{12}".
std::string WriteMarkup(const MarkupToken& token);
// A token with its brackets or braces; nullopt for anything that is no markup.
std::optional<MarkupToken> ReadMarkup(std::string_view token);

// An icon's brace code in a program's bytes: 80 + n div 16, then 10 + n mod 16 (for
// n from 0 to 2047; no GBK trail byte is below 40, so the pair is never a character).
std::array<std::uint8_t, 2> BraceCodeBytes(int number);
// The brace code of a lead byte and the byte after it; nullopt when they are none.
std::optional<int> ReadBraceCode(std::uint8_t lead, std::uint8_t next);

}  // namespace protocol::content
