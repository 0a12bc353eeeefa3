/*
 * Checks the Make XBMP page's layout without driving it. Every control must match the form file,
 * and the XBMP converter must be the first inner tab and the one shown. Each converter's controls
 * must sit under its own inner page, and the folder button must carry an icon.
 */
#include "bench/images/make_xbmp_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabWidget>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"
#include "tests/support/ui_form.h"

namespace {

class MakeXbmpPageTest : public ::testing::Test {
protected:
    // home, host and page must stay in this order, since each is built from the one before it.
    testsupport::TempDir home;
    testsupport::TestBenchHost host{home.Path()};
    MakeXbmpPage page{host};
};

TEST_F(MakeXbmpPageTest, EveryControlHasItsKindCaptionItemsDefaultAndVisibility)
{
    EXPECT_EQ(page.objectName(), "TabSheet1");
    // The form gives every control its class, caption, entries, default and visibility;
    // the page sets none of them in code.
    testsupport::ExpectMatchesForm(page, testsupport::BenchForm("bench/images/make_xbmp_page.ui"));
}

TEST_F(MakeXbmpPageTest, FullColourConverterIsTheFirstInnerPage)
{
    auto* xbmp = page.findChild<QWidget*>("TabSheet2");
    auto* obmp = page.findChild<QWidget*>("TabSheet3");
    ASSERT_NE(xbmp, nullptr);
    ASSERT_NE(obmp, nullptr);
    // A QTabWidget keeps its pages inside a stacked widget, so the tab widget is the page's
    // grandparent, not its parent.
    auto* tabs = qobject_cast<QTabWidget*>(xbmp->parentWidget()->parentWidget());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->indexOf(xbmp), 0);
    EXPECT_EQ(tabs->indexOf(obmp), 1);
    // The XBMP inner page is the one shown when the page opens.
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// Each converter's controls lie on its own inner page, where its handlers look.
TEST_F(MakeXbmpPageTest, ControlsSitOnTheirConvertersPage)
{
    struct Placement {
        const char* control;
        const char* innerPage;
    };
    const Placement placements[] = {
        {"BtnOpenBitmap", "TabSheet3"},  {"CheckBoxRed", "TabSheet3"},      {"EditBitmapHeight", "TabSheet3"},
        {"BtnSaveObmp", "TabSheet3"},    {"Image1", "TabSheet3"},           {"ImageNow", "TabSheet3"},
        {"BtnOpenBitmap2", "TabSheet2"}, {"EditXbmpFile", "TabSheet2"},     {"Edit3", "TabSheet2"},
        {"BtnSaveXbmp", "TabSheet2"},    {"ComboBoxObmpStay", "TabSheet2"}, {"CheckComPress", "TabSheet2"},
        {"Image11", "TabSheet2"},        {"suiButton22", "TabSheet2"},      {"GroupBox2", "TabSheet2"},
        {"Label1", "TabSheet2"},         {"Label14", "TabSheet2"},
    };
    // Both lookups search the whole page by object name, so a missing name fails here, before the
    // ancestor check.
    for (const Placement& p : placements) {
        auto* inner = page.findChild<QWidget*>(p.innerPage);
        auto* control = page.findChild<QWidget*>(p.control);
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(control, nullptr) << p.control;
        // isAncestorOf accepts any depth, so controls inside group boxes on the inner page also
        // pass.
        EXPECT_TRUE(inner->isAncestorOf(control)) << p.control << " is not on " << p.innerPage;
    }
}

TEST_F(MakeXbmpPageTest, FolderButtonShowsAGlyph)
{
    auto* button = page.findChild<QAbstractButton*>("suiButton22");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
}

}  // namespace
