/*
 * Checks ReadTypedFrame, which turns typed text of hex byte pairs into bytes. Bad text is refused
 * with a message naming the first bad character. Pairs may be upper or lower case and separated by
 * any run of blanks or tabs. Blanks at either end are allowed, and blank text gives no bytes.
 */
#include "protocol/typed_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/frame_text.h"

using protocol::ReadTypedFrame;
using Bytes = std::vector<std::uint8_t>;

namespace {
const Bytes kNoneFrame{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};
}

TEST(TypedFrame, ReadsHexPairsWithOrWithoutTheLastBlank)
{
    struct Case {
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ", kNoneFrame},
        {"7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00", kNoneFrame},
        {"  7e 01 fe FE 00 04   4E 4F 4E 45\tFF ff 7E 00  ", kNoneFrame},
        {"61 32", {0x61, 0x32}},
        {"00", {0x00}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        const protocol::TypedFrame frame = ReadTypedFrame(c.text);
        EXPECT_TRUE(frame.ok()) << '"' << c.text << "\": " << frame.error;
        EXPECT_EQ(frame.bytes, c.bytes) << '"' << c.text << '"';
    }
}

// Whatever the bench writes as FrameText reads back byte for byte.
TEST(TypedFrame, ReadsTheBenchsOwnFrameTextAsItsBytes)
{
    Bytes all;
    // All 256 byte values are used, so every pair HexText can write is read back.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    const std::string text = protocol::HexText(all);
    EXPECT_EQ(ReadTypedFrame(text).bytes, all);
    // The result must also agree with FrameTextToBytes, the other reader of the same text.
    EXPECT_EQ(ReadTypedFrame(text).bytes, protocol::FrameTextToBytes(text));
}

TEST(TypedFrame, RefusesTextThatIsNotHexPairsNamingThePosition)
{
    struct Case {
        std::string text;
        std::string error;  // the start of the message
    };
    // Positions count from 1. In "7E01FEFE" the pair 7E ends at character 2, so character 3 is the
    // one that needed a blank before it.
    const Case cases[] = {
        {"7E01FEFE", "Frame not sent: character 3 '0' follows a pair without a blank"},
        {"7E 01 F", "Frame not sent: character 7 'F' is a lone hex digit, a byte has two"},
        {"7E 0 FE", "Frame not sent: character 4 '0' is a lone hex digit, a byte has two"},
        {"7E 0G", "Frame not sent: character 5 'G' is not a hex digit"},
        {"7E 01-02", "Frame not sent: character 6 '-' is not a hex digit"},
        {"7E xy", "Frame not sent: character 4 'x' is not a hex digit"},
        {std::string("7E 01 ") + '\0' + "2 03", "Frame not sent: character 7 (byte 0x00) is not a hex digit"},
        // Positions count characters, not the bytes of their UTF-8 form.
        {"\xC3\xA9\xC3\xA9 \xC3\xA9", "Frame not sent: character 1 '\xC3\xA9' is not a hex digit"},
        {"01 \xC3\xA9", "Frame not sent: character 4 '\xC3\xA9' is not a hex digit"},
    };
    for (const Case& c : cases) {
        const protocol::TypedFrame frame = ReadTypedFrame(c.text);
        EXPECT_FALSE(frame.ok()) << '"' << c.text << '"';
        // A refused text yields no bytes at all, not even the pairs before the fault.
        EXPECT_TRUE(frame.bytes.empty()) << '"' << c.text << '"';
        EXPECT_EQ(frame.error.substr(0, c.error.size()), c.error) << '"' << c.text << '"';
        // After the position part, each message also states the expected form.
        EXPECT_NE(frame.error.find("hex byte pairs separated by blanks"), std::string::npos) << frame.error;
    }
}
