#include "protocol/content/program_text.h"

#include <gtest/gtest.h>

using namespace protocol::content;
using Bytes = std::vector<std::uint8_t>;

TEST(ProgramText, BraceCodesBecomeTheirTwoBytes)
{
    const struct {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"Hi", {'H', 'i'}},           {" \t Hi\r\n", {'H', 'i'}},  // blanks and control bytes trimmed
        {"{12}", {0x80, 0x1C}},       {"{0012}", {0x80, 0x1C}},
        {"{}", {0x80, 0x10}},         {"{2047}", {0xFF, 0x1F}},
        {"a{{b", {'a', 0x7B, 'b'}},   {"a{12", {'a'}},  // an open code at the end gives nothing
        {"{\xB0\xA1}", {0x80, 0x11}},                   // a code reads each byte's low four bits: "01"
    };
    for (const auto& c : cases) {
        const ProgramText got = ProgramTextBytes(c.text);
        EXPECT_FALSE(got.refusedCode) << c.text;
        EXPECT_EQ(got.bytes, c.bytes) << c.text;
    }
}

TEST(ProgramText, ACodeThatIsNoNumberUpTo2047IsRefusedWithItsDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"{1:}", "1:"},
        {"ok{2048}", "2048"},
        {"{12345678901}", "1234567890"},  // ten digits kept, the byte after them goes out
    };
    for (const auto& [text, digits] : cases) {
        const ProgramText got = ProgramTextBytes(text);
        ASSERT_TRUE(got.refusedCode) << text;
        EXPECT_EQ(*got.refusedCode, digits);
        EXPECT_TRUE(got.bytes.empty()) << text;
    }
}
