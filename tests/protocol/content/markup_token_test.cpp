/*
 * Checks the mapping between sign colours and their numeric codes, the text form of every markup
 * token kind, the texts ReadMarkup must refuse, and the two-byte brace codes used for icon
 * numbers. WriteMarkup and ReadMarkup are checked as inverses in both directions. A change to only
 * one side therefore fails here.
 */
#include "protocol/content/markup_token.h"

#include <gtest/gtest.h>

using namespace protocol::content;

TEST(MarkupToken, ColourCodesBothWays)
{
    const std::pair<SignColour, int> codes[] = {
        {SignColour::Red, 0},  {SignColour::Green, 1}, {SignColour::Yellow, 2}, {SignColour::Blue, 3},
        {SignColour::Pink, 7}, {SignColour::Cyan, 8},  {SignColour::White, 9},  {SignColour::Black, 13},
    };
    for (const auto& [colour, code] : codes) {
        EXPECT_EQ(ColourCode(colour), code);
        EXPECT_EQ(ColourOfCode(code), colour) << code;
    }
    // Codes in the gaps of the table and beyond it must read as no colour, not as a nearest one.
    for (const int code : {-1, 4, 5, 6, 10, 12, 14, 255}) EXPECT_FALSE(ColourOfCode(code)) << code;
}

TEST(MarkupToken, WritesAndReadsEveryKind)
{
    const std::pair<MarkupToken, const char*> cases[] = {
        {{MarkupKind::Year, 0}, "[DY]"},
        {{MarkupKind::Month, 0}, "[Dl]"},
        {{MarkupKind::Day, 0}, "[Dd]"},
        {{MarkupKind::Hour2, 0}, "[DHH]"},
        {{MarkupKind::Minute2, 0}, "[DMM]"},
        {{MarkupKind::Second2, 0}, "[DSS]"},
        {{MarkupKind::Hour, 0}, "[DH]"},
        {{MarkupKind::Minute, 0}, "[DM]"},
        {{MarkupKind::Second, 0}, "[DS]"},
        {{MarkupKind::Weekday, 0}, "[DW]"},
        {{MarkupKind::Colour, 13}, "[FC13]"},
        {{MarkupKind::RamVariable, 5}, "[Cv5]"},
        {{MarkupKind::FlashVariable, 127}, "[CV127]"},
        {{MarkupKind::Icon, 2047}, "{2047}"},
        {{MarkupKind::VariableColour, 1}, "[17]"},
    };
    for (const auto& [token, text] : cases) {
        EXPECT_EQ(WriteMarkup(token), text);
        EXPECT_EQ(ReadMarkup(text), token) << text;
    }
    // The number is read as the sign reads it: leading zeros and a minus taken.
    EXPECT_EQ(ReadMarkup("[FC007]"), (MarkupToken{MarkupKind::Colour, 7}));
    EXPECT_EQ(ReadMarkup("[Cv-1]"), (MarkupToken{MarkupKind::RamVariable, -1}));
}

TEST(MarkupToken, RefusesWhatIsNoMarkup)
{
    // Covers a missing number, a plus sign, a trailing blank, lower-case letters, an unclosed
    // bracket, mismatched braces and numbers too large to fit; each must give no token.
    for (const char* text : {"", "[", "[]", "{}", "[FC]", "[FCx]", "[FC+1]", "[FC1 ]", "[DX]", "[dy]", "FC1",
                             "[Cv1", "{x}", "{1]", "[99999999999999999999]", "[FC99999999999]"})
        EXPECT_FALSE(ReadMarkup(text)) << text;
}

TEST(MarkupToken, BraceCodesAreTwoBytesNoGbkCharacterUses)
{
    for (const int n : {0, 1, 15, 16, 255, 2047}) {
        const auto bytes = BraceCodeBytes(n);
        EXPECT_GE(bytes[0], 0x80);
        EXPECT_EQ(ReadBraceCode(bytes[0], bytes[1]), n);
    }
    // The expected bytes fit a first byte of 0x80 plus n divided by 16 and a second of 0x10 plus n
    // modulo 16: 35 is 2 times 16 plus 3, giving 0x82 and 0x13.
    EXPECT_EQ(BraceCodeBytes(35), (std::array<std::uint8_t, 2>{0x82, 0x13}));
    EXPECT_FALSE(ReadBraceCode(0x41, 0x10));  // ASCII
    EXPECT_FALSE(ReadBraceCode(0xB0, 0xA1));  // a GBK character
    // A second byte above 0x1F is refused even after a first byte of 0x80.
    EXPECT_FALSE(ReadBraceCode(0x80, 0x20));
}
