/*
 * Checks the PCF glyph reader against the project's two fixed fonts. Individual glyph bitmaps are
 * compared as '#'/'.' grids, and each font's cell size and code coverage are checked. Reading the
 * gzip-unpacked bytes must give the same glyphs as reading the packed file, and malformed inputs
 * must be refused with an error message. Each font is parsed once and kept in a function-local
 * static shared by every test.
 */
#include "display/pcf_glyphs.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "panel_files/panel_files.h"

namespace {

using display::Glyph;
using display::GlyphFont;

// A missing file gives an empty vector, not an error.
std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// gzread returns 0 at the end and a negative value on error, and the loop stops on either. If
// gzopen fails, the result is empty.
std::vector<std::uint8_t> Unpacked(const std::string& gzipPath)
{
    std::vector<std::uint8_t> bytes;
    gzFile file = gzopen(gzipPath.c_str(), "rb");
    if (!file) return bytes;
    std::uint8_t chunk[4096];
    for (int n = 0; (n = gzread(file, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    gzclose(file);
    return bytes;
}

// A parse failure is recorded as a non-fatal test failure carrying the reader's message. An empty
// font is returned so the caller can carry on.
GlyphFont ReadFont(const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    auto font = display::ReadPcfGlyphs(bytes, error);
    EXPECT_TRUE(font) << error;
    return font ? std::move(*font) : GlyphFont();
}

const GlyphFont& Fixed5x7()
{
    // Loaded on first use only, so a suite that never touches this font never parses it.
    static const GlyphFont font = ReadFont(FileBytes(panel_files::PanelFontFiles().fixed5x7));
    return font;
}

const GlyphFont& Fixed6x12()
{
    static const GlyphFont font = ReadFont(FileBytes(panel_files::PanelFontFiles().fixed6x12));
    return font;
}

// A glyph's cell as text: '#' for a lit pixel, rows joined by '\n'.
std::string Grid(const Glyph& glyph)
{
    std::string text;
    for (int y = 0; y < glyph.height; ++y) {
        if (y > 0) text += '\n';
        for (int x = 0; x < glyph.width; ++x) text += glyph.Lit(x, y) ? '#' : '.';
    }
    return text;
}

// The font is a function pointer, so it is loaded when a test runs rather than while kGlyphs is
// being initialised.
struct GlyphCase {
    const char* name;
    const GlyphFont& (*font)();
    char32_t code;
    const char* grid;
};

// Each glyph sits in its font's cell: the ascent above the baseline, the descent below.
const GlyphCase kGlyphs[] = {
    {"A5x7", Fixed5x7, U'A',
     ".##..\n"
     "#..#.\n"
     "#..#.\n"
     "####.\n"
     "#..#.\n"
     "#..#.\n"
     "....."},
    {"One5x7", Fixed5x7, U'1',
     "..#..\n"
     ".##..\n"
     "..#..\n"
     "..#..\n"
     "..#..\n"
     ".###.\n"
     "....."},
    {"g5x7", Fixed5x7, U'g',
     ".....\n"
     ".....\n"
     ".###.\n"
     "#..#.\n"
     ".##..\n"
     "#....\n"
     ".###."},
    {"A6x12", Fixed6x12, U'A',
     "......\n"
     "......\n"
     "......\n"
     ".###..\n"
     "#...#.\n"
     "#...#.\n"
     "#####.\n"
     "#...#.\n"
     "#...#.\n"
     "#...#.\n"
     "......\n"
     "......"},
    {"g6x12", Fixed6x12, U'g',
     "......\n"
     "......\n"
     "......\n"
     "......\n"
     "......\n"
     ".###..\n"
     "#...#.\n"
     "#...#.\n"
     "#...#.\n"
     ".####.\n"
     "....#.\n"
     ".###.."},
    {"eAcute6x12", Fixed6x12, U'\u00E9',
     "......\n"
     "......\n"
     "...#..\n"
     "..#...\n"
     "......\n"
     ".###..\n"
     "#...#.\n"
     "####..\n"
     "#.....\n"
     ".###..\n"
     "......\n"
     "......"},
};

class FixedGlyphs : public testing::TestWithParam<GlyphCase> {};

TEST_P(FixedGlyphs, MatchTheirBitmaps)
{
    const GlyphCase& c = GetParam();
    // Find returns null for a code the font lacks. The assertion stops the test before
    // dereferencing it.
    const Glyph* glyph = c.font().Find(c.code);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(Grid(*glyph), c.grid);
}

// Each case's name becomes its test-name suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(MiscFixed, FixedGlyphs, testing::ValuesIn(kGlyphs),
                         [](const testing::TestParamInfo<GlyphCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FixedFonts, HaveTheirCellsAndCodes)
{
    EXPECT_EQ(Fixed5x7().Height(), 7);
    EXPECT_EQ(Fixed6x12().Height(), 12);
    EXPECT_EQ(Fixed5x7().Find(U'A')->width, 5);
    EXPECT_EQ(Fixed6x12().Find(U'A')->width, 6);
    // The fonts are ISO 10646: Latin, Greek and more, but no CJK.
    EXPECT_GT(Fixed5x7().Size(), 1000u);
    EXPECT_NE(Fixed5x7().Find(U'\u03A9'), nullptr);
    EXPECT_EQ(Fixed5x7().Find(U'\u4E00'), nullptr);
}

TEST(FixedFonts, ReadTheSameUnpacked)
{
    const std::string path = panel_files::PanelFontFiles().fixed5x7;
    const std::vector<std::uint8_t> plain = Unpacked(path);
    ASSERT_FALSE(plain.empty());
    // gzopen also reads non-gzip files as they are. This check makes sure the font file really was
    // packed, so the comparison below is not trivially equal.
    ASSERT_NE(plain, FileBytes(path));
    const GlyphFont font = ReadFont(plain);
    ASSERT_EQ(font.Size(), Fixed5x7().Size());
    // Every code point below 0x10000 must be present in both fonts or absent from both, and where
    // present, both must draw the same grid.
    for (char32_t code = 0; code < 0x10000; ++code) {
        const Glyph* packed = Fixed5x7().Find(code);
        const Glyph* unpacked = font.Find(code);
        ASSERT_EQ(packed == nullptr, unpacked == nullptr) << std::hex << static_cast<unsigned>(code);
        if (packed) {
            EXPECT_EQ(Grid(*unpacked), Grid(*packed)) << std::hex << static_cast<unsigned>(code);
        }
    }
}

TEST(FixedFonts, RefuseWhatIsNoPcfFont)
{
    const std::string text = "STARTFONT 2.1\nFONT -misc-fixed\nENDFONT\n";
    std::vector<std::uint8_t> cut = FileBytes(panel_files::PanelFontFiles().fixed5x7);
    cut.resize(cut.size() / 2);
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, {text.begin(), text.end()}, {0x01, 'f', 'c', 'p', 0, 0, 0, 0}, cut};
    for (const auto& input : inputs) {
        std::string error;
        EXPECT_FALSE(display::ReadPcfGlyphs(input, error)) << input.size() << " bytes";
        EXPECT_FALSE(error.empty()) << input.size() << " bytes";
    }
}

}  // namespace
