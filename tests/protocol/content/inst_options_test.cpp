/*
 * Tests how InstOptions is written to and read from the option bytes of an INST request, and that
 * the dissector's INST request layout puts each field at the offset the writer uses. Sample gives
 * the fields distinct values, so a byte written at the wrong offset shows up in the comparisons.
 */
#include "protocol/content/inst_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

#include "protocol/data_layouts.h"

using namespace protocol::content;

namespace {

InstOptions Sample()
{
    InstOptions o;
    o.programType = 0x02;
    o.startFileId = 0x0123;
    o.seconds = 0x0A0B;
    o.aliasLength = 5;
    o.colour = 0x06;
    o.asianFont = 0x0211;
    o.asciiFont = 0x0102;
    o.stay = 0x03;
    o.action = 0x01;
    o.background = 0xF4;
    o.speed = 0xFF;
    o.textLength = 0x00D9;
    return o;
}

}  // namespace

TEST(InstOptions, WritesEachFieldAtItsOffset)
{
    // Big-endian, 33 bytes: type at 0, file id at 1-2, seconds at 10-11, alias length at 12-13, 01
    // 00 at 14-15, colour at 16, the fonts at 17-18 and 19-20, stay, action, background and speed
    // at 23-26, text length at 31-32; the rest stay zero.
    const std::vector<std::uint8_t> expected{
        0x02, 0x01, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B, 0x00, 0x05, 0x01, 0x00, 0x06,
        0x02, 0x11, 0x01, 0x02, 0x00, 0x00, 0x03, 0x01, 0xF4, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD9};
    EXPECT_EQ(WriteInstOptions(Sample()), expected);
    EXPECT_EQ(expected.size(), kInstOptionBytes);
}

TEST(InstOptions, ReadsTheWholeDataAndWhatTheSignKeeps)
{
    std::vector<std::uint8_t> data = WriteInstOptions(Sample());
    // Bytes after the options do not change what is read.
    data.insert(data.end(), {'a', 'l', 'i', 'a', 's', 'H', 'i'});
    EXPECT_EQ(ReadInstOptions(data), Sample());

    // The sign keeps offsets 3 to 30: the fields outside them read as 0.
    const std::vector<std::uint8_t> kept(data.begin() + kInstKeptFrom, data.begin() + kInstKeptEnd);
    InstOptions expected = Sample();
    expected.programType = 0;
    expected.startFileId = 0;
    expected.textLength = 0;
    // The second argument gives the offset at which the span starts, so the kept bytes still map
    // onto their own fields.
    EXPECT_EQ(ReadInstOptions(kept, kInstKeptFrom), expected);
}

TEST(InstOptions, ShortDataReadsAsZeroBeyondItsEnd)
{
    const std::vector<std::uint8_t> data = WriteInstOptions(Sample());
    // Cut inside the Asian font word (offset 17 and 18): the word reads as 0, the
    // colour before it still reads.
    const InstOptions read = ReadInstOptions(std::span(data).first(18));
    EXPECT_EQ(read.colour, 0x06);
    EXPECT_EQ(read.asianFont, 0);
    EXPECT_EQ(read.asciiFont, 0);
    EXPECT_EQ(read.speed, 0);
    // Empty data reads as every field zero.
    EXPECT_EQ(ReadInstOptions({}), InstOptions({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The dissector's INST fields lie where the codec writes them.
TEST(InstOptions, TheDissectorsFieldsLieWhereTheOptionsAreWritten)
{
    const protocol::DataLayout* inst = nullptr;
    for (const protocol::DataLayout& layout : protocol::DataLayouts())
        if (layout.command == "INST" && layout.side == protocol::FrameSide::Request) inst = &layout;
    ASSERT_NE(inst, nullptr);
    const InstOptions o = Sample();
    const std::map<std::string_view, unsigned> values{{"type", o.programType},
                                                      {"file_id", o.startFileId},
                                                      {"seconds", o.seconds},
                                                      {"alias_length", o.aliasLength},
                                                      {"fixed", 0x0100},
                                                      {"colour", o.colour},
                                                      {"asian_font", o.asianFont},
                                                      {"ascii_font", o.asciiFont},
                                                      {"stay", o.stay},
                                                      {"action", o.action},
                                                      {"background", o.background},
                                                      {"speed", o.speed},
                                                      {"content_length", o.textLength}};
    const std::vector<std::uint8_t> data = WriteInstOptions(o);
    std::size_t at = 0;
    std::size_t checked = 0;
    // Walks the fields in order, reading each as a big-endian value at the running offset; named
    // keys must match Sample, and any other field must be zero.
    for (const protocol::DataField& field : inst->fields) {
        // The walk stops at the first field with a negative width, and the offset reached there
        // must equal the whole option block.
        if (field.width < 0) break;
        const auto width = static_cast<std::size_t>(field.width);
        ASSERT_LE(at + width, data.size()) << field.key;
        unsigned value = 0;
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | data[at + i];
        if (const auto it = values.find(field.key); it != values.end()) {
            EXPECT_EQ(value, it->second) << field.key;
            ++checked;
        } else {
            EXPECT_EQ(value, 0u) << field.key;  // reserved
        }
        at += width;
    }
    EXPECT_EQ(at, kInstOptionBytes);
    // The count of matched fields must equal the thirteen named keys, so none of them is missing
    // from the layout.
    EXPECT_EQ(checked, values.size());
}
