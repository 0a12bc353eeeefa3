/*
 * Checks the font page as built: its object name, its match with its form file, the titles,
 * widths, entries, defaults and visibility of its grids, radio groups and hidden lists, and which
 * controls sit inside the special panel. It also checks that both grids select whole rows without
 * editing, and that the working file list sorts itself. Each test gets a fresh temporary home, a
 * test host rooted there and a page built on that host.
 */
#include "bench/fonts/font_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QListWidget>
#include <QTableWidget>
#include <vector>

#include "tests/support/page_controls.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"
#include "tests/support/ui_form.h"

namespace {

using testsupport::ControlCase;
using testsupport::ControlKind;

class FontPageTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the home folder exists before the host that uses
    // its path, and the host exists before the page that takes it.
    testsupport::TempDir home;
    testsupport::TestBenchHost host{home.Path()};
    FontPage page{host};
};

// Five titles of the grid that lists what the sign holds.
const QStringList kSignFontTitles = {"No.", "Font ID", "Address", "Font Name", "Page256x8"};
// Ten titles of the file grid, in the same order as the ten cells of a FileRow.
const QStringList kFileTitles = {"No.",   "FontId", "Font Name", "H",         "W",
                                 "Bytes", "P-256",  "Flash",     "File Name", "Address"};

// Built once on first use, as a function-local static. The grids get one width per title (five and
// ten). The two list controls start empty and hidden.
const std::vector<ControlCase>& Controls()
{
    static const std::vector<ControlCase> controls = {
        {.name = "StringGridFont",
         .kind = ControlKind::Grid,
         .items = kSignFontTitles,
         .columnWidths = {20, 80, 70, 70, 70}},
        {.name = "StringGridWriteFont",
         .kind = ControlKind::Grid,
         .items = kFileTitles,
         .columnWidths = {20, 55, 70, 25, 25, 60, 40, 50, 280, 70}},
        {.name = "RGWriteFontOption",
         .kind = ControlKind::RadioGroup,
         .items = QStringList{"Send Current File", "Send All Files"},
         .current = "Send Current File"},
        {.name = "ListBoxFont", .kind = ControlKind::ListBox, .items = QStringList{}, .visible = false},
        {.name = "CBFileName", .kind = ControlKind::DropDown, .items = QStringList{}, .visible = false},
        {.name = "RGFontBase",
         .kind = ControlKind::RadioGroup,
         .items = QStringList{"100000-3FFFFF, 04M (Text1M+Font03M)", "010000-0FFFFF, 04M (Font1M+Gray03M)",
                              "100000-3FFFFF, 16M (Font4M:Gray12M)"},
         .current = "100000-3FFFFF, 04M (Text1M+Font03M)"},
    };
    return controls;
}

TEST_F(FontPageTest, EveryControlHasItsKindCaptionItemsDefaultAndVisibility)
{
    // The page's object name is checked because it names the tab the page fills.
    EXPECT_EQ(page.objectName(), "TabSheet6");
    // The form gives every control its class, caption, entries, default and visibility;
    // the rows are what the page fills or sets up in code.
    testsupport::ExpectMatchesForm(page, testsupport::BenchForm("bench/fonts/font_page.ui"));
    // Each entry is checked after the whole-form comparison, so a failure names the one control
    // and property that differ.
    for (const ControlCase& control : Controls()) testsupport::ExpectControl(page, control);
}

// Hiding the panel hides exactly its eight tools; the address field, the temporary
// folder and the panel switch itself stay at hand.
TEST_F(FontPageTest, PanelHoldsTheEightFileToolsAndNothingElse)
{
    auto* panel = page.findChild<QWidget*>("PanelFontSpecial");
    ASSERT_NE(panel, nullptr);
    // One control name and whether it must lie inside the panel.
    struct Placement {
        const char* control;
        bool inPanel;
    };
    const Placement placements[] = {
        {"Button3", true},
        {"Button2", true},
        {"RGFontBase", true},
        {"BtnChangeFontName", true},
        {"Button4", true},
        {"BtnCreateUdiskFile", true},
        {"BtnOpenUdiskFile", true},
        {"BtnCreateBoardScribe", true},
        {"Edit7", false},
        {"Button6", false},
        {"Button1", false},
        {"BtnDisableFontPanel", false},
        {"StringGridWriteFont", false},
        {"suiButton21", false},
    };
    for (const Placement& p : placements) {
        auto* control = page.findChild<QWidget*>(p.control);
        ASSERT_NE(control, nullptr) << p.control;
        // isAncestorOf also counts children nested at any depth, so a control inside a group
        // inside the panel still counts as in it.
        EXPECT_EQ(panel->isAncestorOf(control), p.inPanel) << p.control;
    }
}

// The handlers fill rows from 1 and read the chosen row; row 0 holds the titles and
// can be neither chosen nor edited, and nothing is edited in place.
TEST_F(FontPageTest, GridsStartWithTitleRowAndOneEmptyRowAndPickWholeRows)
{
    // Both grids must behave the same way; SCOPED_TRACE names the failing grid.
    for (const char* name : {"StringGridFont", "StringGridWriteFont"}) {
        SCOPED_TRACE(name);
        auto* grid = page.findChild<QTableWidget*>(name);
        ASSERT_NE(grid, nullptr);
        // One title row plus one empty row before anything is loaded.
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int col = 0; col < grid->columnCount(); ++col) {
            // Every title cell must already be an item; it must be neither selectable nor
            // editable.
            const Qt::ItemFlags flags = grid->item(0, col)->flags();
            EXPECT_FALSE(flags & Qt::ItemIsSelectable) << "column " << col;
            EXPECT_FALSE(flags & Qt::ItemIsEditable) << "column " << col;
        }
    }
}

TEST_F(FontPageTest, DeleteButtonShowsAGlyph)
{
    auto* button = page.findChild<QAbstractButton*>("BtnEraseFont");
    ASSERT_NE(button, nullptr);
    // The erase button shows an icon rather than relying on its text alone.
    EXPECT_FALSE(button->icon().isNull());
}

TEST_F(FontPageTest, WorkingFileListKeepsItsEntriesSorted)
{
    auto* list = page.findChild<QListWidget*>("ListBoxFont");
    ASSERT_NE(list, nullptr);
    // Entries are added out of order and read back in order, so the list keeps itself sorted on
    // insert.
    list->addItems({"b.bin", "a.bin", "c.bin"});
    EXPECT_EQ(list->item(0)->text(), "a.bin");
    EXPECT_EQ(list->item(2)->text(), "c.bin");
}

}  // namespace
