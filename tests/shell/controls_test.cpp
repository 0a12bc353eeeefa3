/*
 * Opens the bench window through the WindowTest fixture and checks its controls against the .ui
 * forms and against tables of expected rows. Each row names a control, the kind it must be, and
 * its visibility; it may also give its text and its entries or entry count. Check finds the
 * control by name, classifies it with IsKind and reads its entries through Items. Besides the
 * tables, the tests check the window's size, title and font, the link area's captions and states,
 * and the order and captions of the nine tab pages.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "bench/kit/control_text.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/ui_form.h"

namespace {

// Each kind a row can expect maps in IsKind to a test on the Qt widget.
enum class Kind {
    Button,
    Label,
    Edit,
    Memo,
    DropDown,
    ListBox,
    RadioGroup,
    CheckBox,
    GroupBox,
    Panel,
    Page,
    PageControl,
    SpeedButton
};

// Most kinds are one qobject_cast. RadioGroup is a QGroupBox that has radio items, so every radio
// group also passes as GroupBox. Panel accepts any QFrame, which includes QLabel, or a plain
// QWidget. Page is any widget for which kit::TabWidgetOf finds a tab widget.
bool IsKind(const QWidget& w, Kind kind)
{
    switch (kind) {
        case Kind::Button:
            return qobject_cast<const QPushButton*>(&w);
        case Kind::Label:
            return qobject_cast<const QLabel*>(&w);
        case Kind::Edit:
            return qobject_cast<const QLineEdit*>(&w);
        case Kind::Memo:
            return qobject_cast<const QPlainTextEdit*>(&w);
        case Kind::DropDown:
            return qobject_cast<const QComboBox*>(&w);
        case Kind::ListBox:
            return qobject_cast<const QListWidget*>(&w);
        case Kind::RadioGroup:
            return qobject_cast<const QGroupBox*>(&w) && !kit::RadioItems(w).empty();
        case Kind::CheckBox:
            return qobject_cast<const QCheckBox*>(&w);
        case Kind::GroupBox:
            return qobject_cast<const QGroupBox*>(&w);
        case Kind::Panel:
            return w.inherits("QFrame") || w.metaObject() == &QWidget::staticMetaObject;
        case Kind::Page:
            return kit::TabWidgetOf(w) != nullptr;
        case Kind::PageControl:
            return qobject_cast<const QTabWidget*>(&w);
        case Kind::SpeedButton:
            return qobject_cast<const QToolButton*>(&w);
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return false;
}

struct ControlRow {
    const char* name;
    Kind kind;
    const char* text;  // caption, shown text or chosen entry; null: not checked
    bool visible;
    QStringList items;  // empty: not checked
    int count = -1;     // item count when the items are not all listed
};

// Collects a combo box's entries, then any radio items kit::RadioItems finds. So RadioGroupCommu
// gives {"RS232", "TCP/IP"}, and other widgets give an empty list.
QStringList Items(const QWidget& w)
{
    QStringList items;
    if (const auto* box = qobject_cast<const QComboBox*>(&w)) {
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
    }
    for (const auto* radio : kit::RadioItems(w)) {
        items << radio->text();
    }
    return items;
}

class ControlTableTest : public WindowTest {
protected:
    void Check(const std::vector<ControlRow>& rows)
    {
        for (const auto& row : rows) {
            // An ASSERT here returns only from Check. A missing control skips the rest of that
            // table, but the calling test goes on.
            const QWidget* control = Find<QWidget>(row.name);
            ASSERT_NE(control, nullptr) << row.name;
            EXPECT_TRUE(IsKind(*control, row.kind))
                << row.name << " is a " << control->metaObject()->className();
            // The expected text is read as UTF-8, so rows can hold non-ASCII captions.
            if (row.text) {
                EXPECT_EQ(Text(row.name), QString::fromUtf8(row.text)) << row.name;
            }
            // isHidden reflects the control's own hidden state, not its ancestors'. So a control
            // on a tab page that is not shown can still count as visible.
            EXPECT_EQ(!control->isHidden(), row.visible) << row.name;
            if (!row.items.isEmpty()) {
                EXPECT_EQ(Items(*control), row.items) << row.name;
            }
            if (row.count >= 0) {
                EXPECT_EQ(Items(*control).size(), row.count) << row.name;
            }
        }
    }
};

TEST_F(ControlTableTest, LinkAreaProtocolViewAndMonitor)
{
    Open("[PROGRAM]\nLANGUAGE=EN\n");
    EXPECT_EQ(form->width(), 1314);
    EXPECT_EQ(form->height(), 712);
    EXPECT_TRUE(form->windowTitle().contains("K77T05"));
    EXPECT_EQ(form->font().family(), "Arial");
    EXPECT_EQ(form->font().pixelSize(), 12);
    // The forms give every control its class, caption, entries and visibility; the
    // rows are what the window fills or chooses in code and how "show" reads it.
    testsupport::ExpectMatchesForm(*form, testsupport::BenchForm("bench/shell/tform1.ui"));
    // The last argument lists form properties left out of the comparison. The entries of
    // CBComPort1 and ComboBoxLong are filled by the window, and the rows below check them by count
    // instead (30 and 26).
    testsupport::ExpectMatchesForm(*form, testsupport::BenchForm("bench/shell/link_area.ui"),
                                   {"CBComPort1.items"});
    testsupport::ExpectMatchesForm(*form, testsupport::BenchForm("bench/shell/monitor_panel.ui"),
                                   {"ComboBoxLong.items"});
    Check({
        {"RadioGroupCommu", Kind::RadioGroup, "RS232", true, {"RS232", "TCP/IP"}},
        {"CBComPort1", Kind::DropDown, "COM1", true, {}, 30},
        {"CheckBoxComment", Kind::CheckBox, "0", false, {}},
        {"ComboBoxLong", Kind::DropDown, "5", false, {}, 26},
    });
    // kit::Caption gives the caption these controls show. It differs from their row text, which is
    // the check state or the chosen entry.
    EXPECT_EQ(kit::Caption(*Find<QWidget>("CheckBoxComment")), "// Comment   Length=");
    EXPECT_EQ(kit::Caption(*Find<QWidget>("RadioGroupCommu")), "Commu Option");
    // findChildren searches every descendant of the form, so a second LabelMsg anywhere would fail
    // this check.
    EXPECT_EQ(form->findChildren<QLabel*>("LabelMsg").size(), 1) << "one status line, the window's";
    EXPECT_FALSE(Find<QWidget>("EditHexData")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("EditHexData")->isReadOnly());
    EXPECT_EQ(Find<QPlainTextEdit>("MemoOut")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(Find<QPlainTextEdit>("MemoOut")->font().family(), "Courier New");

    // pages[i] must be at tab index i of PageControl1, with captions[i] as its tab text. This
    // fixes both the order and the captions of all nine pages.
    const char* pages[] = {"TabSheet_ProgramSelect", "TabSheet_INST",     "TabSheet1",
                           "TabSheet_EasyPgm",       "TabSheet_Program2", "TabSheet_StringFile",
                           "TabSheet_Time",          "TabSheet_Event",    "TabSheet6"};
    const char* captions[] = {"Switch File ID", "Send Text", "Make XBmp", "Send Image", "Switch Program",
                              "Variable",       "Setup",     "Event Cmd", "Font"};
    auto* tabs = Find<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 9);
    for (int i = 0; i < 9; ++i) {
        const auto tab = kit::TabOf(*Find<QWidget>(pages[i]));
        ASSERT_TRUE(tab.has_value()) << pages[i];
        EXPECT_EQ(tab->tabs, tabs) << pages[i];
        EXPECT_EQ(tab->index, i) << pages[i];
        EXPECT_EQ(tabs->tabText(i), captions[i]);
    }
}

TEST_F(ControlTableTest, SendTextPage)
{
    Open("[PROGRAM]\nLANGUAGE=EN\n");
    testsupport::ExpectMatchesForm(*form, testsupport::BenchForm("bench/content/send_text_page.ui"));
    // Rows with "" expect no current text. Rows with a count check only how many entries the combo
    // holds: 120, 16 or 128.
    Check({
        {"ComboBoxFileId", Kind::DropDown, "160", true, {}, 120},
        {"ComboBox_Action", Kind::DropDown, "", true, {}},
        {"ComboBox_Color", Kind::DropDown, "", true, {}},
        {"ComboBox_FontEng", Kind::DropDown, "", true, {}},
        {"ComboBox_FontChn", Kind::DropDown, "", true, {}},
        {"ComboBox_Speed", Kind::DropDown, "", true, {}},
        {"ComboBox_Stay", Kind::DropDown, "", true, {}},
        {"ComboBox_Color2", Kind::DropDown, "", true, {}},
        {"CBRamVarID", Kind::DropDown, "Ram Var 0", true, {}, 16},
        {"CBFlashVarID", Kind::DropDown, "Flash Var 0", true, {}, 128},
        {"CBFontTableNumEvent2", Kind::DropDown, " No.0", true, {}, 128},
    });
    // Only the start of the tooltip is compared, so the rest of it can change without failing the
    // test.
    EXPECT_TRUE(Find<QWidget>("ComboBoxFileId")
                    ->toolTip()
                    .startsWith(QString::fromUtf8("注意: 一个节目至少要占3个文件ID")));
}

}  // namespace
