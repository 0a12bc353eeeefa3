/*
 * Tests the pure helpers behind OGIF downloads: how a file splits into pages, and the exact frames
 * for header and data pages with their escaping. It also covers the header data built from program
 * options, the type byte for each entry, the parsing of the sign's answer and the file-name
 * helpers. Frames are compared either as hex text or, through FrameBytes, as unescaped bytes.
 */
#include "bench/images/ogif_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/images/file_names.h"
#include "tests/support/frame_bytes.h"

namespace {

using testsupport::Bytes;
using testsupport::FrameBytes;

// Returns the frame's length field, high byte first, from bytes 4 and 5 of the unescaped frame.
int Length(const Bytes& frame) { return frame[4] << 8 | frame[5]; }

TEST(OgifPages, PageCountAndLengthFollowTheFileSize)
{
    struct Case {
        std::size_t size;
        std::uint64_t pages;
        std::size_t lastPage;
        int lastLength;
    };
    // Each page holds 248 bytes, and an empty file still takes one page: 497 bytes make 3 pages,
    // the last holding 1 byte. The length field is 12 plus the page's bytes, so 248 gives 0x0104
    // (260).
    const Case cases[] = {{0, 1, 0, 0x000C},   {1, 1, 1, 0x000D},     {248, 1, 248, 0x0104},
                          {249, 2, 1, 0x000D}, {496, 2, 248, 0x0104}, {497, 3, 1, 0x000D}};
    for (const Case& c : cases) {
        EXPECT_EQ(images::OgifPageCount(c.size), c.pages) << c.size;
        const Bytes file(c.size, 0x5A);
        // Only the last page is built, from its offset to the end of the file.
        const std::size_t from = (c.pages - 1) * images::kOgifPageBytes;
        const images::OgifFile fields{0xFEFE, 200, static_cast<std::uint16_t>(c.pages), 0x86};
        const Bytes frame = FrameBytes(images::OgifDataFrame(fields, static_cast<std::uint16_t>(c.pages - 1),
                                                             std::span(file).subspan(from))
                                           .Text());
        EXPECT_EQ(Length(frame), c.lastLength) << c.size;
        // Byte 17 holds the page's byte count, and the frame adds 18 bytes before the data and 4
        // after it.
        EXPECT_EQ(frame[17], c.lastPage) << c.size;
        EXPECT_EQ(frame.size(), 18 + c.lastPage + 4) << c.size;
    }
}

TEST(OgifPages, HeaderPageOfTheDefaults)
{
    const std::string expected =
        "7E 01 FE FE 00 38 4F 47 49 46 00 C8 FE FE 00 02 86 20 "
        "55 00 00 00 00 00 00 00 00 00 00 "
        "50 72 6F 67 72 61 6D 00 00 00 00 00 00 00 00 00 "
        "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "FF FF 7E 00 ";
    // The whole frame text is compared, so any change in field order, padding or escaping shows up
    // here.
    EXPECT_EQ(images::OgifHeaderFrame({0xFEFE, 200, 2, 0x86}, {}).Text(), expected);
}

TEST(OgifPages, DataPageCarriesItsNumberTotalTypeAndBytes)
{
    const Bytes bytes = {0x01, 0x02, 0x03};
    EXPECT_EQ(images::OgifDataFrame({0x0001, 1000, 3, 0x85}, 2, bytes).Text(),
              "7E 01 00 01 00 0F 4F 47 49 46 03 E8 00 02 00 03 85 03 01 02 03 FF FF 7E 00 ");
}

TEST(OgifPages, HeaderDataOfTheProgramOptions)
{
    struct Case {
        const char* what;
        images::OgifProgram program;
        std::size_t at;
        Bytes expected;
    };
    images::OgifProgram hold;
    hold.action = 7;
    hold.holdFlash = true;
    images::OgifProgram seconds;
    seconds.totalSeconds = 9999;
    images::OgifProgram loops;
    loops.loopTimes = 255;
    images::OgifProgram oneLoop;
    oneLoop.loopTimes = 1;
    images::OgifProgram plainAction;
    plainAction.action = 3;
    plainAction.stay = 5;
    plainAction.speed = 4;
    plainAction.mode = 2;
    images::OgifProgram longAlias;
    longAlias.alias = "ABCDEFGHIJKLMNOPQRS";
    // Each case checks only its own bytes at offset at. 9999 seconds go high byte first as 0x27
    // 0x0F, loop counts are stored one lower (255 as 0xFE, 1 as 0x00), and an alias of 19 letters
    // keeps only its first 16.
    const Case cases[] = {
        {"HOLD_FLASH", hold, 37, {0x01, 0x04}},
        {"9999 seconds", seconds, 8, {0x27, 0x0F}},
        {"255 loops", loops, 10, {0xFE}},
        {"one loop", oneLoop, 10, {0x00}},
        {"other action", plainAction, 36, {0x05, 0x03, 0x00, 0x04}},
        {"mode", plainAction, 1, {0x02}},
        {"alias cut to 16", longAlias, 11,
         Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0x01}},
    };
    for (const Case& c : cases) {
        const Bytes d = images::OgifHeaderData(c.program);
        ASSERT_EQ(d.size(), images::kOgifHeaderDataBytes);
        EXPECT_EQ(Bytes(d.begin() + static_cast<long>(c.at),
                        d.begin() + static_cast<long>(c.at + c.expected.size())),
                  c.expected)
            << c.what;
        // Byte 42 stays zero whatever the options are.
        EXPECT_EQ(d[42], 0x00) << c.what;
    }
}

TEST(OgifPages, SignIdWithMarkerBytesIsEscapedInEveryPage)
{
    const images::OgifFile fields{0x7E7D, 200, 1, 0x86};
    const std::string header = images::OgifHeaderFrame(fields, {}).Text();
    const std::string data = images::OgifDataFrame(fields, 0, Bytes{0x7E}).Text();
    // Each 7E or 7D in the sign id is replaced by 7D and a second byte (7E by 7D 02 and 7D by 7D
    // 01), in the header and the data page alike.
    EXPECT_EQ(header.substr(0, 18), "7E 01 7D 02 7D 01 ");
    EXPECT_EQ(data, "7E 01 7D 02 7D 01 00 0D 4F 47 49 46 00 C8 00 00 00 01 86 01 7D 02 FF FF 7E 00 ");
    // After unescaping, the header frame is back to its plain size: the 56 bytes given by its
    // length field 0x38 plus the fixed bytes around them.
    EXPECT_EQ(FrameBytes(header).size(), 2u + 2 + 2 + 56 + 2 + 2);
}

TEST(OgifPages, FileTypeByteByEntry)
{
    EXPECT_EQ(images::OgifFileTypeByte(0), 0x86);
    EXPECT_EQ(images::OgifFileTypeByte(1), 0x87);
    EXPECT_EQ(images::OgifFileTypeByte(2), 0x85);
}

TEST(OgifPages, AnswerGivesStatusAndPageField)
{
    struct Case {
        Bytes reply;
        int result;
        bool replied, accepted;
        std::uint16_t page;
    };
    const Bytes ok = {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x0A, 'O',  'G',  'I',  'F',
                      0x00, 0x00, 0xC8, 0x86, 0x00, 0x03, 0xFF, 0xFF, 0x7E, 0x00};
    Bytes rejected = ok;
    rejected[10] = 0x03;
    const Bytes shortReply = {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 'O', 'G', 'I', 'F', 0xFF, 0xFF, 0x7E, 0x00};
    const Case cases[] = {
        {ok, 20, true, true, 3},
        {ok, 0, false, false, 0},
        {rejected, 20, true, false, 3},
        {shortReply, 14, true, false, 0},
    };
    for (const Case& c : cases) {
        // result is the number of bytes received, so 0 means no reply at all. The 14-byte reply is
        // too short to carry a status or a page, so it counts as replied but not accepted, with
        // page 0. A nonzero byte 10 rejects the page, and the page number comes from bytes 14 and
        // 15.
        const images::OgifAnswer answer = images::ReadOgifAnswer(c.reply, c.result);
        EXPECT_EQ(answer.replied, c.replied);
        EXPECT_EQ(answer.accepted, c.accepted);
        EXPECT_EQ(answer.page, c.page);
    }
}

TEST(DownloadFileNames, TypeEntryFromTheWholePathInUpperCase)
{
    struct Case {
        const char* path;
        int index;
    };
    const Case cases[] = {
        {"/home/op/a.obmp", 0},        {"/home/op/A.OGIF", 0},       {"/home/op/anim.xgif", 1},
        {"/home/op/pic.xbmp", 2},      {"/home/op/pic.bmp", 2},      {"/home/op/x.ogif/pic.bmp", 0},
        {"/home/op/x.Xgif/p.obmp", 0}, {"/home/op/x.xgif/p.bin", 1},
    };
    // The whole path is searched, folders included, and OBMP or OGIF wins over XGIF: x.Xgif/p.obmp
    // gives 0, while x.xgif/p.bin gives 1.
    for (const Case& c : cases) EXPECT_EQ(images::DownloadTypeIndex(c.path), c.index) << c.path;
}

TEST(DownloadFileNames, FileLongTextCountsPages)
{
    EXPECT_EQ(images::FileLongText(0), "File Long: 0 Bytes, Total: 1 Pages");
    EXPECT_EQ(images::FileLongText(248), "File Long: 248 Bytes, Total: 1 Pages");
    EXPECT_EQ(images::FileLongText(249), "File Long: 249 Bytes, Total: 2 Pages");
}

TEST(DownloadFileNames, ExtensionOfTheFileNameIsReplaced)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/op/pic.png", ".obmp", "/home/op/pic.obmp"},
        {"/home/op/obmp1", ".obmp", "/home/op/obmp1.obmp"},
        {"/home/op/v1.2/pic", ".XBMP", "/home/op/v1.2/pic.XBMP"},
        {"/home/op/a.b.bmp", ".XBMP", "/home/op/a.b.XBMP"},
    };
    // Only the last dot of the file name counts: a dot in a folder name such as v1.2 is left
    // alone, and a name without a dot simply gains the extension.
    for (const Case& c : cases) EXPECT_EQ(images::WithExtension(c.path, c.extension), c.expected) << c.path;
}

}  // namespace
