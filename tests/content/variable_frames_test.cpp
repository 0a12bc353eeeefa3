/*
 * Covers the variable and memory frames: VRAM and VROM strings, the flash variable and preset
 * addresses, MRED read requests and their decoded replies, and MWRD fill frames. Tests compare the
 * hex text, the unescaped data from FrameData or the length field from FrameLength.
 */
#include "bench/content/variable_frames.h"

#include <gtest/gtest.h>

#include "protocol/frame_text.h"
#include "tests/support/frame_bytes.h"

using namespace content;
using testsupport::Bytes;

TEST(VariableFrame, HelloAsRamVariableThree)
{
    VariableOptions o;
    o.number = 3;
    o.bytes = {'H', 'e', 'l', 'l', 'o'};
    // Data is variable number 03, string length 05, then the string; the length 0x0B counts 4
    // command bytes, these two bytes and 5 string bytes.
    EXPECT_EQ(BuildVariableFrame(o).Text(),
              "7E 01 FE FE 00 0B 56 52 41 4D 03 05 48 65 6C 6C 6F FF FF 7E 00 ");
    // flash switches the command from VRAM to VROM and changes nothing else.
    o.flash = true;
    EXPECT_EQ(BuildVariableFrame(o).Text(),
              "7E 01 FE FE 00 0B 56 52 4F 4D 03 05 48 65 6C 6C 6F FF FF 7E 00 ");
}

TEST(VariableFrame, MarkerBytesAreEscapedAndCountedOnce)
{
    VariableOptions o;
    o.number = 0x7E;
    o.bytes = {0xFF, 0x7E};
    const FrameBuild built = BuildVariableFrame(o);
    // The number 7E and the last string byte 7E are each sent as 7D 02, FF is not escaped, and the
    // length 08 counts unescaped bytes.
    EXPECT_EQ(built.Text(), "7E 01 FE FE 00 08 56 52 41 4D 7D 02 02 FF 7D 02 FF FF 7E 00 ");
}

TEST(VariableFrame, RefusesStringsBeyond249Bytes)
{
    VariableOptions o;
    o.bytes.assign(249, 'x');
    const FrameBuild fits = BuildVariableFrame(o);
    ASSERT_TRUE(fits.ok());
    // 4 command bytes + 2 header bytes + 249 string bytes = 255.
    EXPECT_EQ(testsupport::FrameLength(fits.Text()), 255);
    o.bytes.assign(260, 'x');
    o.flash = true;
    const FrameBuild refused = BuildVariableFrame(o);
    EXPECT_FALSE(refused.ok());
    // The error names the command in use, VROM here since flash is set; 260 - 249 = 11.
    EXPECT_EQ(refused.error,
              "VROM: variable string holds 260 bytes, too long by 11 (a frame carries at most 249)");
}

TEST(VariableFrame, AddressesOfVariablesAndPresets)
{
    // Flash variables sit 32 bytes apart from 0xA000: 3 * 32 = 0x60 and 127 * 32 = 0xFE0.
    EXPECT_EQ(protocol::HexText32(FlashVariableAddress(3)), "0000A060");
    EXPECT_EQ(protocol::HexText32(FlashVariableAddress(127)), "0000AFE0");
    struct Case {
        int forecourt;
        int window;
        const char* address;
    };
    const Case cases[] = {
        {1, 2, "0000B600"}, {0, 0, "0000B400"}, {-1, -1, "0000B400"}, {5, 5, "0000BCC0"}, {-1, 3, "0000B4C0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol::HexText32(PresetAddress(c.forecourt, c.window)), c.address)
            << c.forecourt << "," << c.window;
    }
    EXPECT_EQ(VariableIdEntries(false).size(), 8u);
    // The flash list reaches at least index 127, named Var-ROM 127.
    EXPECT_EQ(VariableIdEntries(true).at(127), "Var-ROM 127");
}

TEST(MredFrame, MemoryAddressAndCount)
{
    struct Case {
        int mode;
        int variable;
        std::uint32_t address;
        int count;
        Bytes data;
    };
    // MredMemoryByte gives 15 for mode 4 with variable 5 and 03 for mode 3 with variable 0. The
    // address follows in three bytes, so 0x12345678 loses its top byte.
    const Case cases[] = {
        {0, 0, 0xA000, 20, {0x00, 0x00, 0xA0, 0x00, 0x00, 0x14}},
        {4, 5, 0xA000, 20, {0x15, 0x00, 0xA0, 0x00, 0x00, 0x14}},
        {3, 0, 0x12345678, 300, {0x03, 0x34, 0x56, 0x78, 0x00, 0x2C}},
        {0, 0, 0x7E7D, 1, {0x00, 0x00, 0x7E, 0x7D, 0x00, 0x01}},
    };
    for (const Case& c : cases) {
        MredOptions o;
        o.memory = MredMemoryByte(c.mode, c.variable);
        o.address = c.address;
        o.count = c.count;
        const std::string text = BuildMredFrame(o).Text();
        EXPECT_EQ(testsupport::FrameData(text), c.data);
        // 4 command bytes plus 6 data bytes.
        EXPECT_EQ(testsupport::FrameLength(text), 0x0A);
    }
    MredOptions escaped;
    escaped.address = 0x7E7D;
    // FrameData above is unescaped; the sent text carries 7E as 7D 02 and 7D as 7D 01.
    EXPECT_NE(BuildMredFrame(escaped).Text().find("4D 52 45 44 00 00 7D 02 7D 01 "), std::string::npos);
}

TEST(MredReply, TextFromOffset14UpToCountZeroOrDataEnd)
{
    const Bytes hello =
        testsupport::ReplyFrame("MRED", {0x00, 0x00, 0xA0, 0x00, 'H', 'e', 'l', 'l', 'o', 0x00, 'x'});
    struct Case {
        Bytes reply;
        int result;
        int count;
        std::optional<std::string> text;
    };
    // result is the byte count received and count the most characters wanted. Text runs from
    // offset 14 and stops at count, at a 00 byte or at the frame's trailer. A reply whose data is
    // only 01, or a result of 0 or less, gives no text.
    const Case cases[] = {
        {hello, static_cast<int>(hello.size()), 20, "Hello"},
        {hello, static_cast<int>(hello.size()), 3, "Hel"},
        {testsupport::ReplyFrame("MRED", {0x00, 0, 0, 0, 'A', 'B'}), 20, 32, "AB"},  // stops before FF FF
        {testsupport::ReplyFrame("MRED", {0x01}), 15, 20, std::nullopt},
        {hello, 0, 20, std::nullopt},
        {hello, -1, 20, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeMredReply(c.reply, c.result, c.count), c.text);
}

TEST(FillFrame, AddressThenEightFF)
{
    // MWRD data is the four-byte address followed by eight FF bytes, so the length is 0x10 = 4 + 4
    // + 8.
    EXPECT_EQ(BuildFillFrame(0xFEFE, 0xB600).Text(),
              "7E 01 FE FE 00 10 4D 57 52 44 00 00 B6 00 FF FF FF FF FF FF FF FF FF FF 7E 00 ");
    // FrameData shows the address unescaped as 7D 7E 00 00.
    EXPECT_EQ(testsupport::FrameData(BuildFillFrame(0xFEFE, 0x7D7E0000).Text()),
              (Bytes{0x7D, 0x7E, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}
