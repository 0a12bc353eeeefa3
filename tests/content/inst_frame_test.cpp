/*
 * Checks BuildInstFrame, which packs an InstOptions record into an INST frame. Some tests compare
 * its hex text byte for byte; others read single fields back at fixed offsets of the unescaped
 * data. Each case starts from HelloOptions and changes one thing, so a field's offset is checked
 * on its own. The tests also cover escaping of the 7E and 7D marker bytes and the 218-byte cap on
 * alias plus text. They also cover alias trimming by SentAlias and the background and seconds
 * lookup lists.
 */
#include "bench/content/inst_frame.h"

#include <gtest/gtest.h>

#include "tests/support/frame_bytes.h"

using namespace content;
using testsupport::Bytes;

namespace {

// Baseline for every test here: file id 160 (00 A0 at data offsets 1 and 2), alias A1 and five
// text bytes, with all other options left at their defaults.
InstOptions HelloOptions()
{
    InstOptions o;
    o.startFileId = 160;
    o.alias = "A1";
    o.text = {'H', 'e', 'l', 'l', 'o'};
    return o;
}

}  // namespace

TEST(InstFrame, WorkedHelloExampleByteForByte)
{
    const FrameBuild built = BuildInstFrame(HelloOptions());
    ASSERT_TRUE(built.ok());
    // Reads as 7E 01 start, FE FE sign id, 00 2C length, INST, 40 data bytes, FF FF, 7E 00. The
    // length 0x2C = 44 counts the 4 command bytes, 33 fixed data bytes, 2 alias bytes and 5 text
    // bytes. Data byte 13 holds 02, the alias length, and byte 32 holds 07, the alias and text
    // total.
    EXPECT_EQ(built.Text(),
              "7E 01 FE FE 00 2C 49 4E 53 54 "
              "00 00 A0 00 00 00 00 00 00 00 00 00 00 02 01 00 00 02 10 01 "
              "00 00 00 00 00 00 00 00 00 00 00 00 07 41 31 48 65 6C 6C 6F "
              "FF FF 7E 00 ");
}

TEST(InstFrame, OptionsLandInTheirFields)
{
    struct Case {
        const char* what;
        void (*change)(InstOptions&);
        std::size_t offset;
        Bytes expected;
    };
    // Offsets index the unescaped data after the command word, as FrameData returns it.
    const Case cases[] = {
        {"hiding type", [](InstOptions& o) { o.programType = 1; }, 0, {0x01}},
        {"append type", [](InstOptions& o) { o.programType = 2; }, 0, {0x02}},
        {"no type chosen", [](InstOptions& o) { o.programType = -1; }, 0, {0x00}},
        {"seconds 90", [](InstOptions& o) { o.seconds = 90; }, 10, {0x00, 0x5A}},
        {"colour none", [](InstOptions& o) { o.colour = -1; }, 16, {0xFF}},
        {"ascii twice",
         [](InstOptions& o) { o.asianFont = o.asciiFont = 0x0101; },
         17,
         {0x01, 0x01, 0x01, 0x01}},
        {"stay 3", [](InstOptions& o) { o.stay = 3; }, 23, {0x03}},
        {"action and background",
         [](InstOptions& o) {
             o.action = 4;
             o.background = 0x32;
         },
         24,
         {0x04, 0x32}},
        {"hold flash wins",
         [](InstOptions& o) {
             // holdFlash overrides both action and background: the pair becomes 01 F4 whatever was
             // set.
             o.action = 5;
             o.background = 0x10;
             o.holdFlash = true;
         },
         24,
         {0x01, 0xF4}},
        {"speed none", [](InstOptions& o) { o.speed = -1; }, 26, {0xFF}},
    };
    for (const Case& c : cases) {
        InstOptions o = HelloOptions();
        c.change(o);
        const Bytes data = testsupport::FrameData(BuildInstFrame(o).Text());
        // Guards the slice below, so a short frame fails this case instead of reading past the
        // end.
        ASSERT_GE(data.size(), c.offset + c.expected.size()) << c.what;
        EXPECT_EQ(Bytes(data.begin() + c.offset, data.begin() + c.offset + c.expected.size()), c.expected)
            << c.what;
    }
}

TEST(InstFrame, EscapesMarkerBytesButCountsThemOnce)
{
    InstOptions o = HelloOptions();
    // 32126 is 0x7D7E, so the sign id, the file id and the text each hold a marker byte; 7D goes
    // out as 7D 01 and 7E as 7D 02.
    o.signId = 32126;  // 7D 7E
    o.text = {'a', 0x7E, 'b'};
    o.startFileId = 0x7D7E;
    const FrameBuild built = BuildInstFrame(o);
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built.Text().substr(0, 18), "7E 01 7D 01 7D 02 ");
    EXPECT_NE(built.Text().find("61 7D 02 62 FF FF 7E 00 "), std::string::npos);
    EXPECT_NE(built.Text().find("49 4E 53 54 00 7D 01 7D 02 "), std::string::npos);
    // The length counts unescaped bytes: 37 fixed bytes (command plus 33 data) plus 2 alias and 3
    // text bytes, so each two-byte escape still counts once.
    EXPECT_EQ(testsupport::FrameLength(built.Text()), 37 + 2 + 3);
}

TEST(InstFrame, AliasIsCutToSixteenBytesWithoutSplittingACharacter)
{
    struct Case {
        std::string alias;
        std::string sent;
    };
    const Case cases[] = {
        {" Program Edit", " Program Edit"},
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
        // Fifteen ASCII bytes then a two-byte character: the character does not fit.
        {"ABCDEFGHIJKLMNO\xC4\xE3", "ABCDEFGHIJKLMNO"},
        {"\xC4\xE3\xBA\xC3", "\xC4\xE3\xBA\xC3"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // SentAlias and the frame must agree: data byte 13 holds the sent alias length, and the
        // alias itself starts at data offset 33.
        EXPECT_EQ(SentAlias(c.alias), c.sent);
        InstOptions o = HelloOptions();
        o.alias = c.alias;
        const Bytes data = testsupport::FrameData(BuildInstFrame(o).Text());
        EXPECT_EQ(data[13], c.sent.size());
        EXPECT_EQ(std::string(data.begin() + 33, data.begin() + 33 + c.sent.size()), c.sent);
    }
}

TEST(InstFrame, RefusesAliasAndTextBeyond218Bytes)
{
    InstOptions o = HelloOptions();
    o.alias = "ABCDEFGHIJKLMNOP";  // 16
    o.text.assign(202, 'x');       // 218 together: the largest that fits
    const FrameBuild fits = BuildInstFrame(o);
    ASSERT_TRUE(fits.ok());
    // 255 is 4 command bytes plus 251 data bytes, which are 33 fixed bytes plus the 218 alias and
    // text bytes.
    EXPECT_EQ(testsupport::FrameLength(fits.Text()), 255);
    EXPECT_EQ(testsupport::FrameData(fits.Text()).size(), 251u);

    o.text.assign(214, 'x');
    const FrameBuild refused = BuildInstFrame(o);
    // 16 + 214 = 230 bytes, 12 over the cap; a refused build has no bytes, so Text() is empty and
    // the reason is in error.
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.Text().empty());
    EXPECT_EQ(refused.error,
              "INST: alias and text hold 230 bytes, too long by 12 (a frame carries at most 218)");
}

TEST(InstFrame, BackgroundAndSecondsEntries)
{
    const auto entries = BackgroundEntries();
    ASSERT_EQ(entries.size(), 17u);
    // Expected bytes, in the same order as BackgroundEntries returns its entries.
    const std::uint8_t bytes[] = {0x00, 0xF1, 0xF2, 0xF3, 0xF4, 0x10, 0x11, 0x12, 0x20,
                                  0x22, 0x30, 0x31, 0x32, 0x41, 0x50, 0x60, 0x70};
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(BackgroundByte(entries[i]), bytes[i]) << entries[i];
    EXPECT_EQ(BackgroundByte(""), 0x00);

    const auto seconds = SecondsEntries();
    ASSERT_EQ(seconds.size(), 14u);
    const std::uint16_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 60, 90};
    for (std::size_t i = 0; i < seconds.size(); ++i) EXPECT_EQ(SecondsValue(seconds[i]), values[i]);
    // An entry that is not on the list gives no value rather than zero.
    EXPECT_EQ(SecondsValue("x"), std::nullopt);
}

TEST(InstFrame, BackgroundByteCountsACharacterThatIsNoHexDigitAsZero)
{
    // Only the two characters after the 0x prefix are read, one hex digit each; a character that
    // is no hex digit counts as 0, and a string shorter than four characters gives 00.
    EXPECT_EQ(BackgroundByte("0xa5"), 0xA5);
    EXPECT_EQ(BackgroundByte("0xG1"), 0x01);
    EXPECT_EQ(BackgroundByte("0x7z"), 0x70);
    EXPECT_EQ(BackgroundByte("0x??"), 0x00);
    EXPECT_EQ(BackgroundByte("0x1"), 0x00);
}
