/*
 * Tests the font-table tools. Each test builds FileRows with the Font helper, runs one tool and
 * checks the result. The tools covered are address assignment, the flash range check, sorting, the
 * rename, copy and download plans, and the report. Refusal boxes are matched by substring, so
 * wording around the checked pieces may change freely. Plans are checked as ToolStep lists by
 * kind, 1-based row, text, source and target.
 */
#include "bench/fonts/font_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/fonts/font_flash_range.h"

namespace {

using fonts::FileRow;
using fonts::FileRows;
using fonts::ToolStep;
using Kind = fonts::ToolStep::Kind;

// Every row gets height 16, width 8 and 1000 bytes. An "@File" id gets an empty font name and any
// other id gets ARIAL, which is why planned names read "ARIAL_16x8".
FileRow Font(const std::string& id, const std::string& file, const std::string& address = "",
             const std::string& flash = "4096")
{
    // Cells not set here, such as kNo, stay empty unless a test fills them.
    FileRow row{};
    row[fonts::kFontId] = id;
    row[fonts::kFontName] = id == "@File" ? "" : "ARIAL";
    row[fonts::kHeight] = "16";
    row[fonts::kWidth] = "8";
    row[fonts::kBytes] = "1000";
    row[fonts::kFlash] = flash;
    row[fonts::kFileName] = file;
    row[fonts::kAddress] = address;
    return row;
}

TEST(FontTools, BasesOfTheFlashLayouts)
{
    // Layouts 0 and 2 share the base 0x00100000, while layout 1 starts lower.
    EXPECT_EQ(fonts::FontBase(0), 0x00100000u);
    EXPECT_EQ(fonts::FontBase(1), 0x00010000u);
    EXPECT_EQ(fonts::FontBase(2), 0x00100000u);
}

TEST(FontTools, AddressAutomaticSkipsOtherFiles)
{
    // Worked trace: FT0200 takes the base 0x00100000 and its 8192 (0x2000) flash puts FT0201 at
    // 0x00102000. The @File row in between keeps its own address and adds no flash. FT0201's 4096
    // then puts FT0202 at 0x00103000.
    FileRows rows = {Font("FT0200", "a", "", "8192"), Font("@File", "b", "keep", "4096"), Font("FT0201", "c"),
                     Font("FT0202", "d", "", "")};
    fonts::AssignAddresses(rows, fonts::FontBase(0));
    EXPECT_EQ(rows[0][fonts::kAddress], "00100000");
    EXPECT_EQ(rows[1][fonts::kAddress], "keep");
    EXPECT_EQ(rows[2][fonts::kAddress], "00102000");
    EXPECT_EQ(rows[3][fonts::kAddress], "00103000");  // an empty Flash cell adds nothing after it
}

TEST(FontTools, AddressAutomaticNeverGoesPastTheFlashNorRepeatsAnAddress)
{
    struct Case {
        const char* name;
        std::vector<std::string> flashes;  // of the font rows, in order
        std::string refused;               // the file named in the box; empty when all fit
    };
    // With the base 0x00100000, a first flash of 15728640 (0xF00000) puts the second font at
    // exactly 0x01000000, where it is refused even with an empty flash cell. 15724544 leaves the
    // second font ending exactly at the limit, which fits.
    const Case cases[] = {
        // A flash cell of 2 GB does not read as 0: the font after it would share its address.
        {"over 2 GB", {"2147487744", "4096"}, "a0"},
        {"past 16 MB", {"15728640", "4096"}, "a1"},
        {"an empty flash cell at 16 MB", {"15728640", ""}, "a1"},
        {"exactly 16 MB", {"15724544", "4096"}, ""},
        {"over 4 GB", {"4096", "4294971392"}, "a1"},
    };
    for (const Case& c : cases) {
        FileRows rows;
        for (std::size_t i = 0; i < c.flashes.size(); ++i)
            rows.push_back(Font("FT0200", "a" + std::to_string(i), "old", c.flashes[i]));
        const FileRows before = rows;
        // The third argument is the folder put before file names in the refusal box.
        const std::string box = fonts::AssignAddresses(rows, fonts::FontBase(0), "/f/");
        if (c.refused.empty()) {
            EXPECT_EQ(box, "") << c.name;
            EXPECT_EQ(rows[0][fonts::kAddress], "00100000") << c.name;
            continue;
        }
        // "Font file " is 10 characters long, so the refused row's path must follow it directly,
        // ended by a space.
        EXPECT_EQ(box.find("/f/" + c.refused + " "), box.find("Font file ") + 10) << c.name << ": " << box;
        EXPECT_NE(box.find("0x01000000 (16 MB"), std::string::npos) << c.name << ": " << box;
        // A refusal leaves every row as it was, so the "old" addresses survive.
        EXPECT_EQ(rows, before) << c.name;  // nothing half assigned
    }
}

TEST(FontTools, FlashRangeOfAFontTable)
{
    struct Case {
        const char* address;
        std::uint64_t size;
        const char* refusal;  // a piece of the box; empty when the font fits
    };
    // 0x00FFFF00 plus 256 bytes ends exactly at 0x01000000 and fits, while 512 bytes does not. A
    // start at the limit is refused even with 0 bytes. Addresses must be plain hex digits, and 18
    // digits are refused rather than wrapped.
    const Case cases[] = {
        {"00FFFF00", 256, ""},
        {"00FFFF00", 512, "at address 0x00FFFF00 with 512 bytes does not end within the limit 0x01000000"},
        {"01000000", 0, "at address 0x01000000 with 0 bytes"},
        {"01000100", 300, "at address 0x01000100"},
        {"123456789", 1, "at address 0x123456789"},  // never cut to its last eight digits
        {"00100000", 2147483649ull, "is 2147483649 bytes, larger than the sign's flash up to 0x01000000"},
        {"00000000", 0x1000000, ""},
        {"10G000", 1, "address \"10G000\" is no hex number"},
        {"", 1, "address \"\" is no hex number"},
        {"ffffffffffffffffff", 1, "is no hex number"},
    };
    for (const Case& c : cases) {
        const std::string box = fonts::FlashRangeRefusal("/f/x.bin", c.address, c.size);
        // An empty refusal string marks a case that must pass.
        if (*c.refusal == 0) {
            EXPECT_EQ(box, "") << c.address;
        } else {
            // An rfind at position 0 checks that the box begins with this text.
            EXPECT_EQ(box.rfind("Font file /f/x.bin", 0), 0u) << box;
            EXPECT_NE(box.find(c.refusal), std::string::npos) << box;
            EXPECT_NE(box.find("0x01000000 (16 MB"), std::string::npos) << box;
        }
    }
}

TEST(FontTools, EveryToolChecksItsRowsBeforeItStarts)
{
    // b.bin at 0x00FFFF00 with 512 bytes ends at 0x01000100, past the flash, so any plan that
    // checks row 2's address must refuse it.
    FileRows rows = {Font("FT0200", "a.bin", "00100000"), Font("FT0201", "b.bin", "00FFFF00")};
    rows[1][fonts::kBytes] = "512";
    // The lambda captures rows by reference, so the size change made later is seen by later calls.
    const auto box = [&](const std::vector<ToolStep>& steps, bool needAddress) {
        return fonts::FirstRefusal(rows, steps, "/f/", needAddress);
    };
    EXPECT_NE(box(fonts::PlanRename(rows), true).find("/f/b.bin at address 0x00FFFF00"), std::string::npos);
    EXPECT_NE(box(fonts::PlanUdiskCopies(rows), true).find("/f/b.bin"), std::string::npos);
    EXPECT_NE(box(fonts::PlanDownloadCopies(rows, {1, 2}), true).find("/f/b.bin"), std::string::npos);
    EXPECT_EQ(box(fonts::PlanDownloadCopies(rows, {1}), true), "");
    EXPECT_EQ(box(fonts::PlanBoardScribeCopies(rows), false), "");  // its names carry no address
    // Even without an address check, a size of 4 GB is refused.
    rows[0][fonts::kBytes] = "4294967296";
    EXPECT_NE(box(fonts::PlanBoardScribeCopies(rows), false).find("/f/a.bin is 4294967296 bytes"),
              std::string::npos);
}

TEST(FontTools, SortPutsOtherFilesFirstAndKeepsNumbers)
{
    // Before sorting, kNo is c=1, x=2, a=3, b=4. Afterwards the @File row comes first, ids compare
    // regardless of case, and the numbers stay with their positions rather than moving with the
    // rows.
    FileRows rows = {Font("FT0300", "c"), Font("@File", "x"), Font("FT0200", "a"), Font("ft0250", "b")};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i][fonts::kNo] = std::to_string(i + 1);
    fonts::SortById(rows);
    std::vector<std::string> order;
    for (const FileRow& row : rows) order.push_back(row[fonts::kNo] + ":" + row[fonts::kFontId]);
    EXPECT_EQ(order, (std::vector<std::string>{"1:@File", "2:FT0200", "3:ft0250", "4:FT0300"}));
}

TEST(FontTools, RenamePlan)
{
    // A rename target reads "[address]_id_name_HxW.bin", with the address padded to eight digits,
    // so "1000" becomes "00001000".
    const FileRows rows = {
        Font("@File", "readme.txt"),
        Font("FT0200", "noaddr.bin"),
        Font("FT0200", "[00100000]_FT0200_ARIAL_16x8.bin", "00100000"),  // already so named
        Font("FT0201", "a.b", "00200000"),                               // name too short to touch
        Font("FT0202", "raw.bin", "1000"),
    };
    const std::vector<ToolStep> steps = fonts::PlanRename(rows);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, Kind::Pass);
    EXPECT_EQ(steps[0].text, "Not font: @File");
    EXPECT_EQ(steps[1].kind, Kind::Pass);
    EXPECT_EQ(steps[1].text, "No address :noaddr.bin");
    EXPECT_EQ(steps[2].kind, Kind::Leave);
    EXPECT_EQ(steps[3].kind, Kind::Leave);
    EXPECT_EQ(steps[4].kind, Kind::Rename);
    EXPECT_EQ(steps[4].row, 5);
    EXPECT_EQ(steps[4].source, "raw.bin");
    EXPECT_EQ(steps[4].target, "[00001000]_FT0202_ARIAL_16x8.bin");
}

TEST(FontTools, UdiskPlan)
{
    // The address "100000" becomes the file name "_0100000.bin". A row whose file already has that
    // name is left alone, and the @File row passes.
    const FileRows rows = {Font("FT0200", "a.bin", "100000"), Font("FT0200", "_0100000.bin", "100000"),
                           Font("@File", "x.bin", "1")};
    const std::vector<ToolStep> steps = fonts::PlanUdiskCopies(rows);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, Kind::Copy);
    EXPECT_EQ(steps[0].target, "_VelaMem/_0100000.bin");
    EXPECT_EQ(steps[1].kind, Kind::Leave);
    EXPECT_EQ(steps[2].kind, Kind::Pass);
}

TEST(FontTools, BoardScribeSplitsAtFT0200AndStopsAtAHexId)
{
    // Ids below FT0200 go to _ASCII and FT0200 and above go to _ASIAN. The hex id FT02A0 stops the
    // plan, so FT0300 after it gets no step: five rows yield four steps.
    const FileRows rows = {Font("FT0199", "a.bin", "1"), Font("FT0200", "b.bin", "2"),
                           Font("FT0200", "n.bin"), Font("FT02A0", "c.bin", "3"),
                           Font("FT0300", "d.bin", "4")};
    const std::vector<ToolStep> steps = fonts::PlanBoardScribeCopies(rows);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].target, "_ASCII/[FT0199] ARIAL 16 x 8");
    EXPECT_EQ(steps[1].target, "_ASIAN/[FT0200] ARIAL 16 x 8");
    EXPECT_EQ(steps[2].kind, Kind::Pass);  // the address is needed though the name does not use it
    EXPECT_EQ(steps[3].kind, Kind::Stop);
    EXPECT_EQ(steps[3].row, 4);
    EXPECT_EQ(steps[3].text, "'02A0' is not a valid integer value");
}

TEST(FontTools, DownloadCopiesOfTheChosenRows)
{
    // Chosen rows are 1-based, and 9 lies past the rows, so it yields no step. A target keeps the
    // last eight digits of the address, padded, so "1000" becomes _00001000 and "123456789"
    // becomes _23456789.
    const FileRows rows = {Font("@File", "x.bin", "100000"), Font("FT0200", "a.bin", "1"),
                           Font("FT0201", "b.bin", "1000"), Font("FT0202", "c.bin", "123456789")};
    const std::vector<ToolStep> steps = fonts::PlanDownloadCopies(rows, {1, 2, 3, 4, 9});
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].text, "FT not found, can't copy @File to _temp/");
    EXPECT_EQ(steps[1].text, "Address len<2, can't copy a.bin to _temp/1");
    EXPECT_EQ(steps[2].kind, Kind::Copy);
    EXPECT_EQ(steps[2].source, "b.bin");
    EXPECT_EQ(steps[2].target, "_00001000.bin");
    EXPECT_EQ(steps[3].target, "_23456789.bin");
    // Only chosen rows are planned.
    EXPECT_EQ(fonts::PlanDownloadCopies(rows, {3}).size(), 1u);
}

TEST(FontTools, ReportLines)
{
    // A font row reads "file  ----  id_name_HxW_bytes bytes" under FONT, while another file shows
    // only its name under FILE.
    const std::vector<fonts::ReportLine> lines =
        fonts::FontReport({Font("FT0200", "a.bin"), Font("@File", "x")});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, "FONT");
    EXPECT_EQ(lines[0].text, "a.bin  ----  FT0200_ARIAL_16x8_1000 bytes");
    EXPECT_EQ(lines[1].tag, "FILE");
    EXPECT_EQ(lines[1].text, "x");
}

}  // namespace
