/*
 * Builds each of the three content pages on a TestBenchHost rooted in a temporary folder, then
 * compares its controls with its form file and with a per-page table. Pages() holds, for each
 * page, the form path, the properties the page fills in code, the expected drop-down lists and
 * defaults, and its radio groups. CheckPage shows the page, matches it against the form, checks
 * each ControlCase and reads each radio group through kit::RadioItems and kit::RadioIndex. A
 * second test checks the file-id page's check boxes and grid as they start.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/content/switch_file_id_page.h"
#include "bench/content/switch_program_page.h"
#include "bench/content/variable_page.h"
#include "bench/kit/control_text.h"
#include "tests/support/page_controls.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"
#include "tests/support/ui_form.h"

// Every control of the three pages as their forms declare it, and what the pages set
// in code: the lists they fill, the defaults they choose and how their radio groups
// read.
namespace {

using testsupport::ControlCase;
using testsupport::ControlKind;
using testsupport::NumberItems;

// The radio groups as the pages read them: the chosen entry, the entry count and the
// first and last entries.
struct RadioRow {
    const char* name;
    // An empty string means no entry is chosen, since CheckPage maps a negative RadioIndex to "".
    const char* chosen;
    int items;
    const char* first;
    const char* last;
};

struct PageForm {
    const char* objectName;
    const char* form;
    // Entries of the form "Control.property" name what the page fills itself; they are passed to
    // the form comparison along with the form.
    std::set<std::string> setInCode;
    std::vector<ControlCase> rows;
    std::vector<RadioRow> radios;
};

const std::vector<PageForm>& Pages()
{
    // Built once and kept for the test run; the order matters because the test indexes it as 0, 1
    // and 2.
    static const std::vector<PageForm> pages = {
        {"TabSheet_ProgramSelect",
         "bench/content/switch_file_id_page.ui",
         {"CBStartProgram.items", "CBEndProgram.items"},
         {
             {.name = "CBStartProgram",
              .kind = ControlKind::DropDown,
              .items = NumberItems(0, 1023),
              .current = "0"},
             {.name = "CBEndProgram",
              .kind = ControlKind::DropDown,
              .items = NumberItems(0, 1023),
              .current = "999"},
         },
         {}},
        {"TabSheet_Program2", "bench/content/switch_program_page.ui", {}, {}, {}},
        {"TabSheet_StringFile",
         "bench/content/variable_page.ui",
         {"CBVarID.items", "CBFontTableNum.items"},
         {
             {.name = "CBVarID",
              .kind = ControlKind::DropDown,
              .items = NumberItems(0, 7, 1, "Var-RAM "),
              .current = "Var-RAM 0"},
             {.name = "CBFontTableNum",
              .kind = ControlKind::DropDown,
              .items = NumberItems(0, 127, 1, " No."),
              .current = " No.0"},
         },
         {
             {"RGVariableType", "VRAM: Ram Variable ( < 16 Bytes)", 2, "VRAM: Ram Variable ( < 16 Bytes)",
              "VROM: Rom (Flash) Variable ( < 32 Bytes)"},
             {"RGMredMode", "Flash", 5, "Flash", "RAM"},
             {"RGForecourt", "", 6, "Program 01", "Program 06"},
             {"RGOilWindows", "", 6, "Windows 1", "Windows 6"},
         }},
    };
    return pages;
}

void CheckPage(QWidget& page, const PageForm& form)
{
    SCOPED_TRACE(form.objectName);
    EXPECT_EQ(page.objectName(), form.objectName);
    page.show();
    testsupport::ExpectMatchesForm(page, testsupport::BenchForm(form.form), form.setInCode);
    for (const ControlCase& row : form.rows) testsupport::ExpectControl(page, row);
    for (const RadioRow& r : form.radios) {
        SCOPED_TRACE(r.name);
        auto* group = page.findChild<QWidget*>(r.name);
        ASSERT_NE(group, nullptr);
        // The count is asserted before front() and back() are read, so an empty group stops the
        // check here.
        const auto items = kit::RadioItems(*group);
        ASSERT_EQ(static_cast<int>(items.size()), r.items);
        EXPECT_EQ(items.front()->text().toStdString(), r.first);
        EXPECT_EQ(items.back()->text().toStdString(), r.last);
        const int chosen = kit::RadioIndex(*group);
        EXPECT_EQ(chosen < 0 ? std::string() : items[chosen]->text().toStdString(), r.chosen);
    }
}

}  // namespace

TEST(ContentControls, EveryControlOfTheThreePages)
{
    testsupport::TempDir dir;
    testsupport::TestBenchHost host(dir.Path());
    SwitchFileIdPage fileId(host);
    CheckPage(fileId, Pages()[0]);
    SwitchProgramPage program(host);
    CheckPage(program, Pages()[1]);
    VariablePage variable(host);
    CheckPage(variable, Pages()[2]);
}

TEST(ContentControls, ChecksAndGridStartAsGiven)
{
    testsupport::TempDir dir;
    testsupport::TestBenchHost host(dir.Path());
    SwitchFileIdPage page(host);
    EXPECT_TRUE(page.findChild<QCheckBox*>("CheckInterrupt")->isChecked());
    EXPECT_TRUE(page.findChild<QCheckBox*>("CheckBoxVer393")->isChecked());
    EXPECT_FALSE(page.findChild<QCheckBox*>("CheckHide")->isChecked());
    const auto* grid = page.findChild<QTableWidget*>("StringGrid1");
    ASSERT_EQ(grid->columnCount(), 4);
    ASSERT_EQ(grid->rowCount(), 2);
    // Row 0 of the grid holds these header texts as items, and row 1 is empty.
    const char* headers[] = {"No.", "Program Name", "File ID.", "Propety"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid->item(0, c)->text().toStdString(), headers[c]);
        EXPECT_EQ(grid->item(1, c)->text().toStdString(), "");
    }
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
}
