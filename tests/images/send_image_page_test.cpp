#include "bench/images/send_image_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/page_controls.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"
#include "tests/support/ui_form.h"

namespace {

using testsupport::ControlCase;
using testsupport::ControlKind;

class SendImagePageTest : public ::testing::Test {
protected:
    testsupport::TempDir home;
    testsupport::TestBenchHost host{home.Path()};
    SendImagePage page{host};
};

const std::vector<ControlCase>& Controls()
{
    static const std::vector<ControlCase> controls = {
        {.name = "ComboBoxFileName",
         .kind = ControlKind::DropDown,
         .items = testsupport::NumberItems(0, 1000, 5),
         .current = "200"},
        {.name = "ComboBox_Action_Ogif", .kind = ControlKind::DropDown, .items = QStringList{}},
    };
    return controls;
}

TEST_F(SendImagePageTest, EveryControlHasItsKindCaptionItemsDefaultAndVisibility)
{
    EXPECT_EQ(page.objectName(), "TabSheet_EasyPgm");
    // The form gives every control its class, caption, entries, default and visibility;
    // the rows are what the page fills or sets up in code.
    testsupport::ExpectMatchesForm(page, testsupport::BenchForm("bench/images/send_image_page.ui"));
    for (const ControlCase& control : Controls()) testsupport::ExpectControl(page, control);
}

}  // namespace
