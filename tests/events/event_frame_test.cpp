/*
 * Checks the event-command builders byte for byte. Each builder returns a sub-command and a
 * payload, and EventFrame wraps them for the sign with id kDefaultId; the helpers below render a
 * frame as hex text or strip it back to its payload. A frame reads 7E 01, the two id bytes, 00, a
 * length byte equal to the payload length m plus 6, four fixed bytes, the sub-command, m, the
 * payload, and then FF FF 7E 00. The text converter that fills the Send Text payload is checked
 * here too, as is the font-code reader that supplies the header's last two words.
 */
#include "bench/events/event_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/events/event_fonts.h"
#include "bench/events/event_text.h"
#include "protocol/frame_text.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/temp_dir.h"

using namespace events;
using Bytes = std::vector<std::uint8_t>;

namespace {

// 65278 is 0xFEFE, so every frame here carries FE FE after 7E 01.
constexpr std::uint16_t kDefaultId = 65278;
// Encoded as 00 00 40 00 00 10: the first two values as 16-bit little-endian, the last two as
// single bytes.
const Area kDefaultArea{0, 64, 0, 16};

std::string Frame(const EventCommand& command)
{
    const protocol::FrameBuild frame = EventFrame(kDefaultId, command);
    // A frame that fails to build gives a text no expected frame can match, so the mismatch is
    // reported readably.
    return frame.ok() ? frame.Text() : "<not built>";
}

// The payload bytes of a built frame: after the sub-command and m, before FF FF 7E 00.
Bytes Payload(const EventCommand& command)
{
    const Bytes data = testsupport::FrameData(Frame(command));
    // Drops the two leading bytes, the sub-command and m, which FrameData keeps at the front.
    return Bytes(data.begin() + 2, data.end());
}

// The default window 1 header of "06: Send Text": every box at its first entry.
WindowHeader DefaultTextHeader()
{
    WindowHeader header;
    header.window = 1;
    header.area = kDefaultArea;
    // 0x0100 and 0x0210 are the ASCII and Asian codes ReadEventFontCodes returns when nothing is
    // stored; they end the header big-endian as 01 00 02 10.
    header.word16 = 0x0100;
    header.word18 = 0x0210;
    return header;
}

}  // namespace

TEST(EventFrame, WorkedFramesByteForByte)
{
    const Bytes text{'T', 'e', 'x', 't'};
    struct Case {
        const char* name;
        EventCommand command;
        const char* frame;
    };
    // In the Send Text frame, m is 0x18 = 24: the 20 header bytes plus four bytes of text. The
    // length is 0x1E = 30 = 24 + 6.
    const Case cases[] = {
        {"exit", ExitEvent(), "7E 01 FE FE 00 06 45 56 45 4E 00 00 FF FF 7E 00 "},
        {"initial", InitialEvent(), "7E 01 FE FE 00 08 45 56 45 4E 01 02 04 00 FF FF 7E 00 "},
        {"clear screen", ClearScreen(kDefaultArea, 0),
         "7E 01 FE FE 00 0D 45 56 45 4E 02 07 00 00 40 00 00 10 00 FF FF 7E 00 "},
        {"send text", *TextOut(DefaultTextHeader(), text),
         "7E 01 FE FE 00 1E 45 56 45 4E 06 18 01 00 00 40 00 00 10 00 00 00 00 00 00 00 00 00 "
         "01 00 02 10 54 65 78 74 FF FF 7E 00 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Frame(c.command), c.frame) << c.name;
}

TEST(EventFrame, PayloadsOfTheSubCommands)
{
    struct Case {
        const char* name;
        EventCommand command;
        std::uint8_t sub;
        Bytes payload;
    };
    // StartEventAt writes its number big-endian, so 300 = 0x012C gives 01 2C. ClearScreen writes
    // the area and then the memory, with -1 as FF. ActionFromMemB puts 300 and 320 in the area as
    // 2C 01 and 40 01, then 00 05. MoveLines keeps only the low byte of the line count (300 gives
    // 2C) before its two flags. A window mask sets 0x80 plus one bit per window, 0x01 for window 1
    // up to 0x40 for window 7, so all seven give FF and window 3 alone gives 84.
    const Case cases[] = {
        {"event at 300", StartEventAt(300), 0x01, {0x01, 0x2C}},
        {"event at 1023", StartEventAt(1023), 0x01, {0x03, 0xFF}},
        {"clear B+A", ClearScreen({1, 0, 2, 0}, 2), 0x02, {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02}},
        {"clear, memory unchosen", ClearScreen(kDefaultArea, -1), 0x02, {0, 0, 0x40, 0, 0, 0x10, 0xFF}},
        {"action 5",
         ActionFromMemB({300, 320, 8, 24}, 5),
         0x03,
         {0x2C, 0x01, 0x40, 0x01, 0x08, 0x18, 0x00, 0x05}},
        {"move up", MoveLines(16, false, false), 0x04, {0x10, 0x00, 0x00}},
        {"move down black", MoveLines(16, true, true), 0x04, {0x10, 0x01, 0x01}},
        {"move 300 lines", MoveLines(300, false, true), 0x04, {0x2C, 0x00, 0x01}},
        {"flash", Flash(kDefaultArea, true), 0x05, {0, 0, 0x40, 0, 0, 0x10, 0x00, 0x01}},
        {"normal", Flash(kDefaultArea, false), 0x05, {0, 0, 0x40, 0, 0, 0x10, 0x00, 0x00}},
        {"start all",
         StartWindows(WindowMask({true, true, true, true, true, true, true})),
         0x07,
         {0xFF, 0x00}},
        {"start 3",
         StartWindows(WindowMask({false, false, true, false, false, false, false})),
         0x07,
         {0x84, 0x00}},
        {"clear none", ClearBuffers(WindowMask({})), 0x08, {0x80}},
        {"clear 1 and 7",
         ClearBuffers(WindowMask({true, false, false, false, false, false, true})),
         0x08,
         {0xC1}},
    };
    // Both the stored sub-command and the payload inside the built frame are checked, so a wrong
    // sub-command fails even with the right bytes.
    for (const Case& c : cases) {
        EXPECT_EQ(c.command.sub, c.sub) << c.name;
        EXPECT_EQ(Payload(c.command), c.payload) << c.name;
    }
}

TEST(EventFrame, AreaXOf126IsEscapedLowByteThenHighByte)
{
    // 126 is 7E, the frame marker, so inside the frame its low byte shows as 7D 02, followed by
    // the high byte 00.
    const std::string frame = Frame(ClearScreen({126, 64, 0, 16}, 0));
    EXPECT_NE(frame.find("02 07 7D 02 00 40 00 "), std::string::npos) << frame;
    // AreaBytes returns raw, unescaped bytes. The first two values come out low byte then high
    // byte, and the last two keep only their low byte, so 0x17E and 0x27D give 7E and 7D.
    EXPECT_EQ(AreaBytes({126, 0x7D, 0x17E, 0x27D}),
              (std::array<std::uint8_t, 6>{0x7E, 0, 0x7D, 0, 0x7E, 0x7D}));
}

TEST(EventFrame, SendLinkEndsWithTheFileIdAndTwoZeros)
{
    WindowHeader header = DefaultTextHeader();  // the font words are replaced
    const EventCommand link = SendLink(header, 200);
    EXPECT_EQ(link.sub, 0x09);
    // The 20 bytes are the first 16 header bytes, then the file id big-endian (200 = 0x00C8) and
    // two zeros.
    ASSERT_EQ(link.payload.size(), 20u);
    EXPECT_EQ(Bytes(link.payload.end() - 4, link.payload.end()), (Bytes{0x00, 0xC8, 0x00, 0x00}));
    // The 36 characters are the twelve bytes up to m, each as two hex digits and a space; 1A = 26
    // = 20 + 6.
    EXPECT_EQ(Frame(link).substr(0, 36), "7E 01 FE FE 00 1A 45 56 45 4E 09 14 ");
}

TEST(EventFrame, WindowHeaderPutsEachOptionAtItsOffset)
{
    WindowHeader h;
    h.window = 3;
    h.area = {0, 64, 16, 16};
    h.action = 2;
    h.speed = 3;
    h.stay = 4;
    h.times = 10;
    h.sendTo = 1;
    h.multiLines = true;
    h.align = 2;
    h.color = 7;
    h.word16 = 0x1234;
    h.word18 = 0xABCD;
    // The offsets are: 0 window, 1-6 area, 7 action, 8 speed, 9 stay, 10 times, 11 sendTo, 12
    // multiLines as 0 or 1, 13 align, 14 color, 15 zero, and 16-19 the two words, each high byte
    // first.
    const auto bytes = WindowHeaderBytes(h);
    const std::array<std::uint8_t, 20> expected{3,  0, 0, 64, 0, 16, 16,   2,    3,    4,
                                                10, 1, 1, 2,  7, 0,  0x12, 0x34, 0xAB, 0xCD};
    EXPECT_EQ(bytes, expected);
}

TEST(EventFrame, TextLongerThan229BytesIsNotBuilt)
{
    // 229 is the largest text: with the 20 header bytes m becomes 249, and the length byte m + 6 =
    // 255 is the most one byte holds.
    const Bytes longest(229, 'A');
    const auto fits = TextOut(DefaultTextHeader(), longest);
    ASSERT_TRUE(fits);
    const Bytes frame = protocol::FrameTextToBytes(Frame(*fits));
    EXPECT_EQ(frame[5], 255);   // 249 + 6
    EXPECT_EQ(frame[11], 249);  // m
    // The frame has 12 bytes before the payload, 249 of payload and 4 after it.
    EXPECT_EQ(frame.size(), 12u + 249 + 4);
    EXPECT_EQ(TextOut(DefaultTextHeader(), Bytes(230, 'A')), std::nullopt);

    // A 250-byte payload would need a length byte of 256, so EventFrame refuses to build it.
    EventCommand tooLong{0x06, Bytes(250, 0)};
    EXPECT_FALSE(EventFrame(kDefaultId, tooLong).ok());
}

TEST(EventText, BracesBecomeTensAndUnits)
{
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // {n} becomes 0x80 + n / 10 and 0x10 + n % 10, so {127} gives 8C 17. An empty brace reads as
    // 0, a doubled {{ yields one literal 7B, a brace left open drops the rest of the text, and a
    // lone } passes as it is.
    const Case cases[] = {
        {"Text", {'T', 'e', 'x', 't'}},
        {"{0}", {0x80, 0x10}},
        {"{5}", {0x80, 0x15}},
        {"{12}", {0x81, 0x12}},
        {"{127}", {0x8C, 0x17}},
        {"{}", {0x80, 0x10}},
        {"A{{B", {0x41, 0x7B, 0x42}},
        {"A{7", {0x41}},
        {"x}", {0x78, 0x7D}},
        {"{3}{4}", {0x80, 0x13, 0x80, 0x14}},
        // Digits count by their low nibble: 'a' is 61, so it reads as 1.
        {"{a2}", {0x81, 0x12}},
        // From the eleventh digit on they are ignored: 0000000012 is read, 7 and 9 are not.
        {"{000000001279}", {0x81, 0x12}},
        // The largest number whose tens still fit their byte: 0x80 + 127.
        {"{1279}", {0xFF, 0x19}},
        {"\xD6\xD0", {0xD6, 0xD0}},  // a GBK character passes unchanged
    };
    for (const Case& c : cases) {
        // error stays empty on success, and bytes holds the converted text.
        const EventText got = ConvertEventText(c.text);
        EXPECT_TRUE(got.error.empty()) << c.text << ": " << got.error;
        EXPECT_EQ(got.bytes, c.bytes) << c.text;
    }
}

TEST(EventText, DigitsThatAreNoNumberStopTheConversion)
{
    const EventText got = ConvertEventText("A{1:}");  // ':' has the low nibble A
    // The message quotes the brace contents, and the bytes are left empty so nothing partial can
    // be sent.
    EXPECT_EQ(got.error, "'1:' is not a valid integer value");
    EXPECT_TRUE(got.bytes.empty());
}

TEST(EventText, BraceNumbersBeyondTheirByteAreRefused)
{
    // 0x80 + n / 10 would wrap past FF and the sign would see another code.
    struct Case {
        const char* text;
        const char* message;
    };
    // {12345678901} reads only its first ten digits, 1234567890, which exceeds 1279 by 1234566611;
    // 1280 exceeds it by 1.
    const Case cases[] = {
        {"A{1280}", "Event text: brace code {1280} is too large by 1 (largest 1279)"},
        {"{12345678901}", "Event text: brace code {1234567890} is too large by 1234566611 (largest 1279)"},
    };
    for (const Case& c : cases) {
        const EventText got = ConvertEventText(c.text);
        EXPECT_TRUE(got.tooLarge) << c.text;
        EXPECT_EQ(got.error, c.message) << c.text;
        EXPECT_TRUE(got.bytes.empty()) << c.text;
    }
    // tooLarge tells this refusal apart from an invalid number, which sets only error.
    EXPECT_FALSE(ConvertEventText("A{1:}").tooLarge);
}

TEST(EventFonts, ReadFromSettingsEachTimeWithTheirDefaults)
{
    testsupport::TempDir home;
    platform::Profile settings(home.File("setup.cfg"));
    struct Case {
        int eng, chn;
        bool asian;
        std::uint16_t ascii, asianCode;
    };
    // Index -1, or an index with no FONT_VALUE entry, gives 256 and 528; with asian false, the
    // Asian code repeats the ASCII one.
    const Case defaults[] = {{0, 0, true, 256, 528}, {0, 0, false, 256, 256}, {-1, -1, true, 256, 528}};
    for (const Case& c : defaults) {
        const EventFontCodes codes = ReadEventFontCodes(settings, c.eng, c.chn, c.asian);
        EXPECT_EQ(codes.ascii, c.ascii);
        EXPECT_EQ(codes.asian, c.asianCode);
    }
    // One value is stored as an integer and the other as hex text, and both are read back; the
    // same settings object sees them right after the writes.
    ASSERT_TRUE(settings.WriteInt("FONTENG", "FONT_VALUE_1", 0x0105));
    ASSERT_TRUE(settings.Write("FONTCHN", "FONT_VALUE_2", "0x0213"));
    const Case stored[] = {
        {1, 2, true, 0x0105, 0x0213}, {1, 2, false, 0x0105, 0x0105}, {0, 1, true, 256, 528}};
    for (const Case& c : stored) {
        const EventFontCodes codes = ReadEventFontCodes(settings, c.eng, c.chn, c.asian);
        EXPECT_EQ(codes.ascii, c.ascii) << c.eng;
        EXPECT_EQ(codes.asian, c.asianCode) << c.chn;
    }
}
