/*
 * Checks each frame builder byte by byte against its hex text. Every framed result here opens 7E
 * 01, then has two sign-id bytes and a two-byte length counting the four command bytes plus the
 * data. The command and the data follow, and the frame closes FF FF 7E 00. The update-exit frame
 * is only the two raw bytes 61 32. Clock and countdown values travel in BCD, weekdays count from
 * Sunday as 0, and id bytes 7E and 7D go out escaped.
 */
#include "bench/device/device_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/device/clock_frames.h"
#include "protocol/frame_text.h"

using namespace device;

namespace {
// 65278 is 0xFEFE, which appears as FE FE in the id bytes of the expected frames.
constexpr std::uint16_t kDefaultId = 65278;
}

TEST(TimeFrame, CarriesTheClockInBcdAndTheWeekdayFromSunday)
{
    struct Case {
        ClockTime clock;
        const char* frame;
    };
    // After two leading bytes come year, month, day, hour, minute and second in BCD, then the
    // weekday and 00. For example, 2024-05-31 13:07:09 gives 24 05 31 13 07 09 with weekday 05.
    const Case cases[] = {
        // 2009-01-02 was a Friday.
        {ClockTime::FromDate(2009, 1, 2, 3, 4, 5),
         "7E 01 FE FE 00 0E 54 49 4D 45 01 08 09 01 02 03 04 05 05 00 FF FF 7E 00 "},
        {ClockTime::FromDate(2024, 5, 31, 13, 7, 9),
         "7E 01 FE FE 00 0E 54 49 4D 45 01 08 24 05 31 13 07 09 05 00 FF FF 7E 00 "},
        // A Sunday and a Saturday.
        {ClockTime::FromDate(2024, 6, 2, 23, 59, 59),
         "7E 01 FE FE 00 0E 54 49 4D 45 01 08 24 06 02 23 59 59 00 00 FF FF 7E 00 "},
        {ClockTime::FromDate(2000, 1, 1, 0, 0, 0),
         "7E 01 FE FE 00 0E 54 49 4D 45 01 08 00 01 01 00 00 00 06 00 FF FF 7E 00 "},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeFrame(kDefaultId, c.clock).Text(), c.frame) << c.clock.year;
}

TEST(TimeFrame, WorksOutTheWeekdayAcrossMonthsAndLeapYears)
{
    struct Case {
        int y, m, d, weekday;
    };
    // Leap days and century years: 2024-02-29 is weekday 4, and 2100, which is not a leap year,
    // puts 2100-03-01 on weekday 1.
    const Case cases[] = {
        {2024, 2, 29, 4}, {2024, 3, 1, 5}, {1999, 12, 31, 5}, {2023, 1, 1, 0}, {2100, 3, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockTime::FromDate(c.y, c.m, c.d, 0, 0, 0).weekday, c.weekday)
            << c.y << "-" << c.m << "-" << c.d;
}

TEST(TimeFrame, EscapesASignIdHoldingMarkerBytes)
{
    // The opening 7E 01 stays as it is, while the id bytes are escaped: 7E becomes 7D 02 and 7D
    // becomes 7D 01, six bytes or 18 characters in all.
    const std::string text = TimeFrame(0x7E7D, ClockTime::FromDate(2009, 1, 2, 3, 4, 5)).Text();
    EXPECT_EQ(text.substr(0, 18), "7E 01 7D 02 7D 01 ");
}

TEST(CountdownFrame, LoadsInBcdAndSendsZerosForTheOtherModes)
{
    struct Case {
        CountdownMode mode;
        int h, m, s;
        const char* frame;
    };
    // Only Load carries the time, each part in BCD after the mode byte 00. Start, Pause and Stop
    // send modes 01 to 03 with three zero bytes, whatever time is passed.
    const Case cases[] = {
        {CountdownMode::Load, 2, 2, 2, "7E 01 FE FE 00 08 54 43 4E 54 00 02 02 02 FF FF 7E 00 "},
        {CountdownMode::Load, 99, 59, 59, "7E 01 FE FE 00 08 54 43 4E 54 00 99 59 59 FF FF 7E 00 "},
        {CountdownMode::Load, 0, 0, 0, "7E 01 FE FE 00 08 54 43 4E 54 00 00 00 00 FF FF 7E 00 "},
        {CountdownMode::Start, 12, 34, 56, "7E 01 FE FE 00 08 54 43 4E 54 01 00 00 00 FF FF 7E 00 "},
        {CountdownMode::Pause, 12, 34, 56, "7E 01 FE FE 00 08 54 43 4E 54 02 00 00 00 FF FF 7E 00 "},
        {CountdownMode::Stop, 12, 34, 56, "7E 01 FE FE 00 08 54 43 4E 54 03 00 00 00 FF FF 7E 00 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountdownFrame(kDefaultId, c.mode, c.h, c.m, c.s).Text(), c.frame) << int(c.mode);
}

TEST(CountdownFrame, BcdTakesTensAndUnits)
{
    // Tens go in the high nibble and units in the low one, so 59 becomes 0x59 and 10 becomes 0x10.
    const std::pair<int, int> cases[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {59, 0x59}, {99, 0x99}};
    for (auto [value, bcd] : cases) EXPECT_EQ(Bcd(value), bcd) << value;
}

TEST(BrightnessFrame, AutomaticIgnoresTheLevelAndManualSendsIt)
{
    // Thirteen zero bytes pad the data out to sixteen, followed by the check and end bytes.
    const std::string tail = "00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF 7E 00 ";
    // In automatic mode the data start 04 01 00 and the level 5 is dropped; manual mode sends 04
    // 00 followed by the level.
    EXPECT_EQ(BrightnessFrame(false, 5).Text(), "7E 01 FE FE 00 14 42 52 49 47 04 01 00 " + tail);
    EXPECT_EQ(BrightnessFrame(true, 5).Text(), "7E 01 FE FE 00 14 42 52 49 47 04 00 05 " + tail);
    EXPECT_EQ(BrightnessFrame(true, 0).Text(), "7E 01 FE FE 00 14 42 52 49 47 04 00 00 " + tail);
    // The total is 4 start and id bytes, 2 length bytes, 4 command bytes, 16 data bytes and 4
    // check and end bytes, which is 30. The length field 0x14 = 20 counts the command plus the
    // data.
    EXPECT_EQ(protocol::FrameTextToBytes(BrightnessFrame(true, 7).Text()).size(), 4u + 2 + 4 + 16 + 4);
}

TEST(BaudFrame, SpeedCodeAndReplyDelay)
{
    struct Case {
        int baud;
        int delay;
        const char* data;
    };
    // The first data byte is a code per speed, 9600 giving 31 and 115200 giving 3C. The second
    // byte is the delay itself, so 200 becomes C8.
    const Case cases[] = {
        {9600, 0, "31 00 "},   {19200, 1, "32 01 "},    {38400, 5, "34 05 "},
        {57600, 0, "36 00 "},  {115200, 200, "3C C8 "}, {57600, 10, "36 0A "},
        {57600, 20, "36 14 "}, {57600, 50, "36 32 "},   {57600, 100, "36 64 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaudFrame(c.baud, c.delay).Text(),
                  std::string("7E 01 FE FE 00 06 42 41 55 44 ") + c.data + "FF FF 7E 00 ")
            << c.baud << " " << c.delay;
}

TEST(BaudFrame, ReplyDelayItems)
{
    // The delay is the number that leads a radio item, before any colon. An item with no leading
    // number yields no value.
    EXPECT_EQ(ReplyDelayOfItem("0: Default Slow"), 0);
    EXPECT_EQ(ReplyDelayOfItem("1"), 1);
    EXPECT_EQ(ReplyDelayOfItem("200"), 200);
    EXPECT_EQ(ReplyDelayOfItem("fast"), std::nullopt);
}

TEST(FixedFrames, MatchTheirByteStrings)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    // The update-exit frame has no framing at all. VersionFrame(0x007E) shows id escaping again:
    // 00 7E goes out as 00 7D 02.
    const Case cases[] = {
        {PowerFrame(PowerAction::On).Text(),
         "7E 01 FE FE 00 0B 50 57 4F 4E 02 00 00 00 00 00 00 FF FF 7E 00 "},
        {PowerFrame(PowerAction::Off).Text(),
         "7E 01 FE FE 00 0B 50 57 4F 4E 03 00 00 00 00 00 00 FF FF 7E 00 "},
        {PowerFrame(PowerAction::Query).Text(),
         "7E 01 FE FE 00 0B 50 57 4F 4E 00 00 00 00 00 00 00 FF FF 7E 00 "},
        {ShowIdFrame(true).Text(), "7E 01 FE FE 00 05 53 54 49 44 11 FF FF 7E 00 "},
        {ShowIdFrame(false).Text(), "7E 01 FE FE 00 05 53 54 49 44 10 FF FF 7E 00 "},
        {UpdateFrame().Text(), "7E 01 FE FE 00 04 55 50 44 54 FF FF 7E 00 "},
        {std::string(kUpdateExitText), "61 32 "},
        {UpdateExitFrame().Text(), "61 32 "},
        {VersionFrame(kDefaultId).Text(), "7E 01 FE FE 00 04 51 56 45 52 FF FF 7E 00 "},
        {VersionFrame(0x007E).Text(), "7E 01 00 7D 02 00 04 51 56 45 52 FF FF 7E 00 "},
        {AdcFrame().Text(), "7E 01 FE FE 00 04 47 41 44 43 FF FF 7E 00 "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
    // The exit text also converts back to exactly those two bytes.
    EXPECT_EQ(protocol::FrameTextToBytes(kUpdateExitText), (std::vector<std::uint8_t>{0x61, 0x32}));
}

TEST(BeepFrame, ModeZeroTakesTheTimeBeforeTheColonOtherModesSendZero)
{
    struct Case {
        int mode;
        const char* item;
        const char* data;
    };
    // Mode 0 turns the number before the colon into one byte, so 250 becomes FA, with or without a
    // space after the colon. Modes 1 to 3 send 00 whatever the item says.
    const Case cases[] = {
        {0, "10: Beep 10ms", "00 0A "},  {0, "40: Beep 40ms", "00 28 "}, {0, "100:Beep 100ms", "00 64 "},
        {0, "250:Beep 250ms", "00 FA "}, {1, "40: Beep 40ms", "01 00 "}, {2, "250:Beep 250ms", "02 00 "},
        {3, "40: Beep 40ms", "03 00 "},  {3, "no colon", "03 00 "},
    };
    for (const Case& c : cases) {
        const auto frame = BeepFrame(kDefaultId, c.mode, c.item);
        ASSERT_TRUE(frame.ok()) << c.item;
        EXPECT_EQ(frame.Text(), std::string("7E 01 FE FE 00 06 42 45 45 50 ") + c.data + "FF FF 7E 00 ")
            << c.item;
    }
}

TEST(BeepFrame, ModeZeroWithoutATimeSendsNothing)
{
    // In mode 0, an item with no colon, or with no number before it, produces no frame at all.
    EXPECT_FALSE(BeepFrame(kDefaultId, 0, "no colon").ok());
    EXPECT_FALSE(BeepFrame(kDefaultId, 0, "x: Beep").ok());
}
