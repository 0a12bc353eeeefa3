/*
 * Checks the PRAM and PLAY play-table frames and the PRAM program-select frame against expected
 * hex text and unescaped data. It also checks the fixed option lists that the play pages fill
 * their boxes from. PRAM data is 11 bytes (frame length 0x0F) and PLAY data is 10 bytes (0x0E).
 */
#include "bench/content/play_frames.h"

#include <gtest/gtest.h>

#include "tests/support/frame_bytes.h"

using namespace content;
using testsupport::Bytes;

TEST(PlayTableFrame, WorkedPramSwitch)
{
    PlayTableOptions o;
    o.start = 0;
    o.end = 999;
    // PRAM data here: 01 for enter, 01, 00, start 00 00, end 03 E7 (999), group 41 ('A'), loops
    // 00, seconds 00 00.
    EXPECT_EQ(BuildPlayTableFrame(o).Text(),
              "7E 01 FE FE 00 0F 50 52 41 4D 01 01 00 00 00 03 E7 41 00 00 00 FF FF 7E 00 ");
    // These are the values the host receives as lastLayout: 3 after a PRAM table, 4 after a PLAY
    // table.
    EXPECT_EQ(PlayTableLayout(false), 3);
    EXPECT_EQ(PlayTableLayout(true), 4);
}

TEST(PlayTableFrame, FieldsOfEachKind)
{
    struct Case {
        const char* what;
        PlayTableOptions options;
        Bytes data;
    };
    PlayTableOptions playExit;
    playExit.flash = true;
    playExit.enter = false;
    playExit.breakRunning = false;
    playExit.group = 'C';
    playExit.start = 200;
    playExit.end = 260;
    PlayTableOptions pramExit;
    pramExit.enter = false;
    pramExit.group = 'Z';
    pramExit.start = 5;
    pramExit.end = 126;
    pramExit.loops = 6;
    pramExit.seconds = 10;
    PlayTableOptions playSwitch = playExit;
    playSwitch.enter = true;
    playSwitch.breakRunning = true;
    // PLAY's first byte is 50 when not entering and 5A when entering and breaking in; group C is
    // 43, and start 200 and end 260 go out as 00 C8 and 01 04. PRAM exit starts with 00 and
    // carries group Z (5A), 6 loops and 10 seconds as 00 0A.
    const Case cases[] = {
        {"PLAY exit", playExit, {0x50, 0x00, 0x00, 0x06, 0x43, 0x01, 0x00, 0xC8, 0x01, 0x04}},
        {"PLAY switch", playSwitch, {0x5A, 0x01, 0x00, 0x06, 0x43, 0x01, 0x00, 0xC8, 0x01, 0x04}},
        {"PRAM exit", pramExit, {0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x7E, 0x5A, 0x06, 0x00, 0x0A}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testsupport::FrameData(BuildPlayTableFrame(c.options).Text()), c.data) << c.what;
    // End 126 is 0x7E, so the sent text carries it escaped as 7D 02.
    EXPECT_NE(BuildPlayTableFrame(pramExit).Text().find("00 05 00 7D 02 5A "), std::string::npos);
    EXPECT_EQ(testsupport::FrameLength(BuildPlayTableFrame(playExit).Text()), 0x0E);
}

TEST(ProgramSelectFrame, SelectAndQuit)
{
    ProgramSelectOptions three;
    three.first = three.last = 3;
    three.loops = 2;
    three.seconds = 5;
    ProgramSelectOptions quit;
    quit.select = false;
    quit.first = quit.last = 0;
    quit.loops = 1;
    quit.seconds = 4;
    ProgramSelectOptions reversed;
    reversed.first = 7;
    reversed.last = 2;
    struct Case {
        ProgramSelectOptions options;
        Bytes data;
    };
    // First byte 10 selects and 11 quits; first, last, loops and seconds follow as two-byte
    // big-endian values. A reversed range goes out as given, not reordered.
    const Case cases[] = {
        {three, {0x10, 0x01, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0x02, 0x00, 0x05}},
        {quit, {0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04}},
        {reversed, {0x10, 0x01, 0x00, 0x00, 0x07, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string text = BuildProgramSelectFrame(c.options).Text();
        EXPECT_EQ(testsupport::FrameData(text), c.data);
        EXPECT_EQ(testsupport::FrameLength(text), 0x0F);
    }
}

TEST(PlayFrames, FixedLists)
{
    // FileIdEntries runs from 0 to 1023 as decimal text, so index 999 reads "999".
    EXPECT_EQ(GroupEntries().size(), 26u);
    EXPECT_EQ(FileIdEntries().size(), 1024u);
    EXPECT_EQ(FileIdEntries().at(999), "999");
    EXPECT_EQ(LoopEntries(),
              (std::vector<std::string>{"Loop Allways", "Loop 1 Times", "Loop 2 Times", "Loop 3 Times",
                                        "Loop 4 Times", "Loop 5 Times", "Loop 6 Times"}));
    EXPECT_EQ(SecondEntries().front(), "All Time");
    EXPECT_EQ(SecondEntries().back(), "10 Seconds");
    EXPECT_EQ(SecondEntries().size(), 11u);
    EXPECT_EQ(ShortSecondEntries().back(), "10 S");
    EXPECT_EQ(TimesEntries().size(), 7u);
    EXPECT_EQ(ProgramNumberEntries().size(), 9u);
}
