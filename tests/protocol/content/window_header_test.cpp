/*
 * Checks the 20-byte window header codec. Fields are written in order. The area's two 16-bit
 * values go low byte first, and the two 16-bit words go high byte first. The header is read back
 * either whole or as only the part the sign keeps, starting from an offset.
 */
#include "protocol/content/window_header.h"

#include <gtest/gtest.h>

#include <vector>

using namespace protocol::content;

namespace {

WindowHeader Sample()
{
    WindowHeader h;
    h.window = 3;
    // The first two area values are 16-bit and the last two fit one byte each, which gives the six
    // area bytes 40 01 20 00 10 08.
    h.area = {0x0140, 0x0020, 0x10, 0x08};
    h.action = 4;
    h.speed = 2;
    h.stay = 1;
    h.times = 9;
    h.sendTo = 1;
    h.multiLines = true;
    h.align = 2;
    h.colour = 7;
    h.word16 = 0x0102;
    h.word18 = 0x0210;
    return h;
}

}  // namespace

TEST(WindowHeader, WritesTheAreaLowByteFirstAndTheFontsHighByteFirst)
{
    const std::array<std::uint8_t, kWindowHeaderBytes> expected{0x03, 0x40, 0x01, 0x20, 0x00, 0x10, 0x08,
                                                                0x04, 0x02, 0x01, 0x09, 0x01, 0x01, 0x02,
                                                                0x07, 0x00, 0x01, 0x02, 0x02, 0x10};
    EXPECT_EQ(WriteWindowHeader(Sample()), expected);
    EXPECT_EQ(WriteWindowArea(Sample().area),
              (std::array<std::uint8_t, 6>{0x40, 0x01, 0x20, 0x00, 0x10, 0x08}));
}

TEST(WindowHeader, ReadsTheHeaderTheAreaAndWhatTheSignKeeps)
{
    const auto bytes = WriteWindowHeader(Sample());
    EXPECT_EQ(ReadWindowHeader(bytes), Sample());
    EXPECT_EQ(ReadWindowArea(std::span(bytes).subspan(1)), Sample().area);

    // The sign keeps header bytes 7 to 15 with a window: action to colour.
    const std::vector<std::uint8_t> kept(bytes.begin() + kWindowKeptFrom, bytes.begin() + kWindowKeptEnd);
    // The second argument places the given bytes at header offset kWindowKeptFrom, and every field
    // outside them reads as zero.
    const WindowHeader read = ReadWindowHeader(kept, kWindowKeptFrom);
    EXPECT_EQ(read.action, 4);
    EXPECT_EQ(read.speed, 2);
    EXPECT_EQ(read.stay, 1);
    EXPECT_EQ(read.colour, 7);
    EXPECT_EQ(read.window, 0);
    EXPECT_EQ(read.area, WindowArea{});
    EXPECT_EQ(read.word16, 0);

    // A non-zero multi-lines byte reads as multi lines; a short area reads 0 beyond.
    std::array<std::uint8_t, kWindowHeaderBytes> other = bytes;
    other[12] = 0x05;
    EXPECT_TRUE(ReadWindowHeader(other).multiLines);
    const std::vector<std::uint8_t> shortArea{0x40, 0x01, 0x20};
    // Three bytes hold the first 16-bit value but only half of the second, and the lone 0x20 is
    // not taken as its low byte.
    EXPECT_EQ(ReadWindowArea(shortArea), (WindowArea{0x0140, 0, 0, 0}));
}
