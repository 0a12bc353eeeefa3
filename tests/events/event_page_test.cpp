/*
 * Drives the Event Cmd page through its widgets, as a user would, against a simulated sign. It
 * checks the frames the host sends, the monitor lines and message boxes it records, and which
 * controls show in each mode. The fixture writes a small setup.cfg, loads the page's lists from
 * it, and each test then finds controls by object name, sets them and clicks buttons. The expected
 * frames follow the encoding checked byte by byte in the event frame tests, so a change there
 * shows up in both.
 */
#include "bench/events/event_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "bench/kit/control_text.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/page_driver.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"
#include "tests/support/ui_form.h"

using testsupport::kSeparator;

namespace {

// Two entries in every option vocabulary, so "first entry" means something.
const char* const kSettings =
    "[ACTION]\nCOUNT=2\nACT_NAME_cn_0=HOLD\nACT_NAME_cn_1=HOLD_FLASH\n"
    "[COLOR]\nCOUNT=2\nCOLOR_NAME_cn_0=RED\nCOLOR_NAME_cn_1=GREEN\n"
    "[FONTENG]\nCOUNT=2\nFONT_NAME_0=A16\nFONT_NAME_1=A24\nFONT_VALUE_1=0x0105\n"
    "[FONTCHN]\nCOUNT=2\nFONT_NAME_0=C16\nFONT_NAME_1=C24\n"
    "[SPEED]\nCOUNT=2\nSPEED_NAME_cn_0=FAST\nSPEED_NAME_cn_1=SLOW\n"
    "[STAY]\nCOUNT=2\nSTAY_NAME_cn_0=1S\nSTAY_NAME_cn_1=2S\n";

// The "Event Cmd" page against a virtual sign on loopback TCP, with the option
// boxes loaded from setup.cfg as the window loads them.
class EventPageTest : public ::testing::Test, protected testsupport::PageDriver {
protected:
    // Bases are built before members, so PageDriver receives page before page is constructed; the
    // members then follow their declaration order, which these initializers rely on.
    EventPageTest() : PageDriver(page), sim({}), host(home.Path()), page(host)
    {
        // Frames the host sends go to the simulated sign, whose replies reach monitorLines and
        // Reply.
        host.UseTcp(sim.TcpHost(), sim.TcpPort());
        // The settings file has to exist before LoadScriptLists reads it.
        testsupport::WriteTextFile(home.File("setup.cfg"), kSettings);
        page.LoadScriptLists(host.Settings());
        // The worked frames have every option box at its first entry.
        Find<QComboBox>("ComboBox_Action_EventText").setCurrentIndex(0);
    }

    void SelectRow(int row)
    {
        auto* grid = &Find<QTableWidget>("StringGridWindows");
        grid->setCurrentCell(row, 0);
        // The page's click handler is called after the cell changes, so it reads the newly current
        // row into the window box and the text edit.
        page.StringGridWindowsClick();
    }
    // Returns an empty string when nothing was sent, so a comparison fails with a message instead
    // of reading past an empty list.
    std::string Last() const { return host.SentFrames().empty() ? "" : host.SentFrames().back(); }
    std::vector<std::string> Row(int row) const { return PageDriver::Row("StringGridWindows", row); }

    // Any monitor line tagged RECV counts as the sign's reply.
    bool Replied() const { return !testsupport::TaggedLines(host.monitorLines, "RECV").empty(); }

    // host takes home's path and page takes host, so these four members must stay declared in this
    // order.
    testsupport::TempDir home;
    testsupport::SimProcess sim;
    testsupport::TestBenchHost host;
    EventPage page;
};

QStringList ItemsOf(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

}  // namespace

TEST_F(EventPageTest, HoldsEveryControlWithItsCaptionAndDefault)
{
    // The form gives every control its class, caption, text and check; the radio
    // groups, the lists the page fills and the tabs are checked as the page reads them.
    EXPECT_EQ(page.objectName(), "TabSheet_Event");
    // The listed properties are left out of the form comparison because the page changes them in
    // code; they are checked below instead.
    testsupport::ExpectMatchesForm(page, testsupport::BenchForm("bench/events/event_page.ui"),
                                   {"Image6.visible", "RadioMemoPosiText.visible", "RadioMemoPosi1.visible",
                                    "ComboWndID.editable", "TabEvent_Cls.visible", "TabEvent_Action.visible",
                                    "TabEvent_Action2.visible", "TabEvent_Action3.visible"});
    // The page hides these in code until their mode is chosen.
    for (const char* name : {"Image6", "RadioMemoPosiText", "RadioMemoPosi1"}) {
        EXPECT_TRUE(Find<QWidget>(name).isHidden()) << name;
    }
    struct Group {
        const char* name;
        QStringList items;
    };
    const Group groups[] = {
        {"RadioSendToWindow", {"A:Window Mode", "B:RAM Directory"}},
        {"RadioMemoPosiText", {"A: Display Memory", "B: Backup Memory"}},
        {"RadioGroup1", {"Display Memory", "Back Memory"}},
        {"RadioAlign", {"Center", "Left", "Right"}},
        {"RadioMemoPosi", {"A: Display Memory", "B: Backup Memory", "A+B: All Memory"}},
        {"RadioMemoPosiBitmap", {"A: Display Memory", "B: Backup Memory"}},
    };
    for (const Group& g : groups) {
        auto* group = &Find<QGroupBox>(g.name);
        QStringList items;
        // Each group's radio captions are read in order, and the first one must be chosen.
        for (QRadioButton* item : kit::RadioItems(*group)) items << item->text();
        EXPECT_EQ(items, g.items) << g.name;
        EXPECT_EQ(kit::RadioIndex(*group), 0) << g.name;
    }

    auto* windows = &Find<QComboBox>("ComboWndID");
    EXPECT_TRUE(windows->isEditable());
    EXPECT_EQ(windows->currentText(), "Window 01");
    EXPECT_EQ(ItemsOf(*windows).size(), 7);
    EXPECT_EQ(ItemsOf(Find<QComboBox>("ComboActionTimes")),
              (QStringList{"ALWAYS", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    auto* fileIds = &Find<QComboBox>("ComboBoxFileId1");
    EXPECT_EQ(fileIds->count(), 120);
    EXPECT_EQ(fileIds->itemText(119), "595");
    EXPECT_EQ(fileIds->currentText(), "200");
    auto* icons = &Find<QComboBox>("CBFontTableNumEvent");
    EXPECT_EQ(icons->count(), 128);
    EXPECT_EQ(icons->currentText(), " No.0");

    struct Tab {
        const char* name;
        QString caption;
    };
    const Tab tabs[] = {{"TabEvent_Text", "Print Text && Link"}, {"TabEvent_Cls", "Clear Screen"},
                        {"TabEvent_Action", "Action-1"},         {"TabEvent_Action2", "Action-2"},
                        {"TabEvent_Action3", "Action-3"},        {"TabSheet5", "Program: Link"},
                        {"TabEvent_Picture", "Print Picture"}};
    for (const Tab& t : tabs) {
        auto* tab = &Find<QWidget>(t.name);
        EXPECT_EQ(kit::Caption(*tab), t.caption) << t.name;
    }
    // The outer tab widget opens on the text tab.
    EXPECT_EQ(kit::TabWidgetOf(Find<QWidget>("TabEvent_Text"))->currentWidget()->objectName(),
              "TabEvent_Text");
}

TEST_F(EventPageTest, WorkedFramesOfTheButtons)
{
    struct Case {
        const char* button;
        const char* frame;
    };
    // These frames come from the fixture's defaults. Every window box is checked, so Start and
    // Clear Buffers send FF. The move count is 16, the area is 0, 64, 0, 16, the memory is A, and
    // the file id is 200, which SendLink writes as 00 C8.
    const Case cases[] = {
        {"BtnExitEvent", "7E 01 FE FE 00 06 45 56 45 4E 00 00 FF FF 7E 00 "},
        {"BtnEnterEven", "7E 01 FE FE 00 08 45 56 45 4E 01 02 04 00 FF FF 7E 00 "},
        {"BtnClearScreen", "7E 01 FE FE 00 0D 45 56 45 4E 02 07 00 00 40 00 00 10 00 FF FF 7E 00 "},
        {"BtnActionFromMemB", "7E 01 FE FE 00 0E 45 56 45 4E 03 08 00 00 40 00 00 10 00 00 FF FF 7E 00 "},
        {"BtnMoveUp", "7E 01 FE FE 00 09 45 56 45 4E 04 03 10 00 00 FF FF 7E 00 "},
        {"BtnMoveDown", "7E 01 FE FE 00 09 45 56 45 4E 04 03 10 00 01 FF FF 7E 00 "},
        {"BtnFlash", "7E 01 FE FE 00 0E 45 56 45 4E 05 08 00 00 40 00 00 10 00 01 FF FF 7E 00 "},
        {"BtnFlashNot", "7E 01 FE FE 00 0E 45 56 45 4E 05 08 00 00 40 00 00 10 00 00 FF FF 7E 00 "},
        {"BtnTextOut",
         "7E 01 FE FE 00 1E 45 56 45 4E 06 18 01 00 00 40 00 00 10 00 00 00 00 00 00 00 00 00 "
         "01 00 02 10 54 65 78 74 FF FF 7E 00 "},
        {"BtnStartEvent", "7E 01 FE FE 00 08 45 56 45 4E 07 02 FF 00 FF FF 7E 00 "},
        {"BtnClearBackWnd", "7E 01 FE FE 00 07 45 56 45 4E 08 01 FF FF FF 7E 00 "},
        {"BtnEventPgmLink",
         "7E 01 FE FE 00 1A 45 56 45 4E 09 14 01 00 00 40 00 00 10 00 00 00 00 00 00 00 00 00 "
         "00 C8 00 00 FF FF 7E 00 "},
    };
    for (const Case& c : cases) {
        host.monitorLines.clear();
        // Both are reset before each click, so a lastLayout of 0 and a RECV line prove that this
        // button produced them.
        host.lastLayout = -1;
        Click(c.button);
        EXPECT_EQ(Last(), c.frame) << c.button;
        EXPECT_EQ(host.lastLayout, 0) << c.button;
        EXPECT_TRUE(Replied()) << c.button;
        EXPECT_EQ(host.Reply().bytes[10], 0x00) << c.button;  // the sign took it
    }
}

TEST_F(EventPageTest, WindowMasksAndMoveOptions)
{
    // CheckBox2 to CheckBox8 stand for windows 1 to 7, so checking only CheckBox4 gives 0x80 |
    // 0x04 = 84, window 3.
    for (int i = 2; i <= 8; ++i) Find<QCheckBox>(QString("CheckBox%1").arg(i).toLatin1()).setChecked(i == 4);
    Click("BtnStartEvent");
    EXPECT_EQ(Last(), "7E 01 FE FE 00 08 45 56 45 4E 07 02 84 00 FF FF 7E 00 ");
    Find<QCheckBox>("CheckBox4").setChecked(false);
    Click("BtnClearBackWnd");
    // Clear Buffers reads the same boxes; with none checked, only 0x80 is left.
    EXPECT_EQ(Last(), "7E 01 FE FE 00 07 45 56 45 4E 08 01 80 FF FF 7E 00 ");

    Find<QCheckBox>("CheckBlackMoveUp").setChecked(true);
    Click("BtnMoveDown");
    // The black flag goes in the second payload byte, before Move Down's direction byte 01.
    EXPECT_EQ(Last(), "7E 01 FE FE 00 09 45 56 45 4E 04 03 10 01 01 FF FF 7E 00 ");

    Find<QLineEdit>("EditXcls").setText("126");
    ChooseRadio("RadioMemoPosi", 2);
    Click("BtnClearScreen");
    // 126 is escaped in the frame as 7D 02, and A+B memory, the third radio entry, writes 02 as
    // the last byte.
    EXPECT_EQ(Last(), "7E 01 FE FE 00 0D 45 56 45 4E 02 07 7D 02 00 40 00 00 10 02 FF FF 7E 00 ");
}

TEST_F(EventPageTest, TextOutToWindow3FromTheGrid)
{
    // Row 3 of the grid holds X 0, Y 16, Width 64, Height 16 and the clock text.
    SelectRow(3);
    EXPECT_EQ(Find<QComboBox>("ComboWndID").currentText(), "Window 03");
    EXPECT_EQ(Find<QLineEdit>("EditText").text(), "[DH]:[DM]:[DS]");
    // The label counts the characters of the edit text, 14 here.
    EXPECT_EQ(Find<QLabel>("LabelCount").text(), "Bytes:14");

    Find<QComboBox>("ComboBox_FontEngEvent").setCurrentIndex(1);  // FONT_VALUE_1=0x0105
    Find<QCheckBox>("Label42").setChecked(false);                 // the Asian code repeats it
    Click("BtnTextOut");
    // m = 0x22 = 34: the 20 header bytes plus 14 text bytes. The area reads 00 00 40 00 10 10 from
    // the row, and the font words are 01 05 twice because the unchecked Label42 repeats the ASCII
    // code.
    EXPECT_EQ(Last(),
              "7E 01 FE FE 00 28 45 56 45 4E 06 22 03 00 00 40 00 10 10 00 00 00 00 00 00 00 00 00 "
              "01 05 01 05 5B 44 48 5D 3A 5B 44 4D 5D 3A 5B 44 53 5D FF FF 7E 00 ");
    EXPECT_TRUE(Replied());
}

TEST_F(EventPageTest, IconsAreInsertedAtTheCaretAndConvertInTensAndUnits)
{
    auto* text = &Find<QLineEdit>("EditText");
    text->setText("AB");
    text->setCursorPosition(1);
    Find<QComboBox>("CBFontTableNumEvent").setCurrentIndex(12);
    Click("BtnInsertCharIndexEvent");
    EXPECT_EQ(text->text(), "A{12}B");
    // The icon number goes in at the caret as a brace, and the caret stays where it was.
    EXPECT_EQ(text->cursorPosition(), 1);
    // The label counts six characters, while the frame carries four bytes: 41, then 81 12 for
    // {12}, then 42.
    EXPECT_EQ(Find<QLabel>("LabelCount").text(), "Bytes:6");
    Click("BtnTextOut");
    EXPECT_NE(Last().find("41 81 12 42 FF FF 7E 00 "), std::string::npos) << Last();
}

TEST_F(EventPageTest, TextLongerThan229BytesIsNotSent)
{
    Find<QLineEdit>("EditText").setText(QString(229, 'A'));
    Click("BtnTextOut");
    ASSERT_EQ(host.SentFrames().size(), 1u);
    // 229 bytes is the largest text, giving a length of FF and an m of F9.
    EXPECT_EQ(Last().substr(0, 36), "7E 01 FE FE 00 FF 45 56 45 4E 06 F9 ");

    // Only the monitor is cleared, so SentFrames keeps counting from the first send.
    host.monitorLines.clear();
    Find<QLineEdit>("EditText").setText(QString(115, 'A') + "{1}");  // 115 + 2 = 117 bytes: fits
    Click("BtnTextOut");
    EXPECT_EQ(host.SentFrames().size(), 2u);

    host.monitorLines.clear();
    Find<QLineEdit>("EditText").setText(QString(228, 'A') + "{1}");  // 230 bytes
    Click("BtnTextOut");
    // The limit applies to the converted bytes, 231 characters making 230 bytes here. The frame is
    // not sent, and the monitor gets the error followed by a separator.
    EXPECT_EQ(host.SentFrames().size(), 2u);
    ASSERT_EQ(host.monitorLines.size(), 2u);
    EXPECT_EQ(host.monitorLines[0], "[ERROR]: Event text converts to 230 bytes, more than 229: not sent");
    EXPECT_EQ(host.monitorLines[1], kSeparator);
}

TEST_F(EventPageTest, ABraceNumberBeyondItsByteIsNotSent)
{
    Find<QLineEdit>("EditText").setText("A{1280}");
    Click("BtnTextOut");
    EXPECT_TRUE(host.SentFrames().empty());
    // A brace number too large for its byte is reported on the monitor rather than in a message
    // box, unlike an invalid number.
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(host.monitorLines.size(), 2u);
    EXPECT_EQ(host.monitorLines[0],
              "[ERROR]: Event text: brace code {1280} is too large by 1 (largest 1279): not sent");
    EXPECT_EQ(host.monitorLines[1], kSeparator);
}

TEST_F(EventPageTest, NumbersThatAreNoNumbersStopTheOperation)
{
    struct Case {
        const char* edit;
        const char* value;
        const char* button;
        const char* message;
    };
    // Each invalid value opens one message box and stops the operation before any frame is sent.
    const Case cases[] = {
        {"EditXcls", "x1", "BtnClearScreen", "'x1' is not a valid integer value"},
        {"EditHact1", "", "BtnActionFromMemB", "'' is not a valid integer value"},
        {"EditLines", "16.5", "BtnMoveUp", "'16.5' is not a valid integer value"},
        {"EditWact2", "w", "BtnFlash", "'w' is not a valid integer value"},
        {"EditText", "A{1:}", "BtnTextOut", "'1:' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        auto* edit = &Find<QLineEdit>(c.edit);
        const QString before = edit->text();
        edit->setText(c.value);
        // The boxes are cleared per case, so each button's message is checked alone.
        host.boxes.clear();
        Click(c.button);
        EXPECT_TRUE(host.SentFrames().empty()) << c.button;
        EXPECT_EQ(host.boxes, std::vector<std::string>{c.message}) << c.button;
        // The valid value is put back, so later cases fail only on their own field.
        edit->setText(before);
    }
}

TEST_F(EventPageTest, AWindowThatIsNoEntryReadsTheHeaderRowAndStops)
{
    // Window 9 is not one of the seven entries, so the page reads the grid's header row, whose X
    // column holds "X", and stops on it.
    Find<QComboBox>("ComboWndID").setEditText("Window 9");
    for (const char* button : {"BtnTextOut", "BtnEventPgmLink"}) {
        host.boxes.clear();
        Click(button);
        EXPECT_EQ(host.boxes, std::vector<std::string>{"'X' is not a valid integer value"}) << button;
    }
    EXPECT_TRUE(host.SentFrames().empty());
}

TEST_F(EventPageTest, RamDirectoryModeTakesTheOperationWindowAndSwitchingBackRestoresTheGrid)
{
    auto* grid = &Find<QTableWidget>("StringGridWindows");
    // A changed cell that switching modes must undo.
    grid->item(2, 1)->setText("999");
    EXPECT_EQ(Row(0), (std::vector<std::string>{"No.", "X", "Y", "Width", "Height", "Demo Text String"}));

    // Index 1 is B:RAM Directory.
    ChooseRadio("RadioSendToWindow", 1);
    struct Shown {
        const char* name;
        bool windowMode;
    };
    const Shown shown[] = {{"GroupBoxSen", true},        {"RadioGroup1", true},    {"PanelEventWnd", true},
                           {"StringGridWindows", true},  {"ComboWndID", true},     {"Image6", false},
                           {"RadioMemoPosiText", false}, {"RadioMemoPosi1", false}};
    // The window-mode controls hide, and the memory controls and image appear.
    for (const Shown& s : shown) EXPECT_EQ(Find<QWidget>(s.name).isHidden(), s.windowMode) << s.name;
    auto* inner = kit::TabWidgetOf(Find<QWidget>("TabEvent_Cls"));
    for (const char* tab : {"TabEvent_Cls", "TabEvent_Action", "TabEvent_Action2", "TabEvent_Action3"})
        EXPECT_TRUE(inner->isTabVisible(inner->indexOf(&Find<QWidget>(tab)))) << tab;
    auto* textTabs = kit::TabWidgetOf(Find<QWidget>("TabSheet5"));
    // The link program tab is hidden in this mode.
    EXPECT_FALSE(textTabs->isTabVisible(textTabs->indexOf(&Find<QWidget>("TabSheet5"))));

    Find<QLineEdit>("EditXtxt").setText("8");
    ChooseRadio("RadioMemoPosiText", 1);
    Find<QLineEdit>("EditText").setText("Hi");
    Click("BtnTextOut");
    // The window byte is 00 in this mode, x = 8 gives 08 00, and memory B puts 01 in the byte
    // after the area.
    EXPECT_EQ(Last(),
              "7E 01 FE FE 00 1C 45 56 45 4E 06 16 00 08 00 40 00 00 10 01 00 00 00 00 00 00 00 00 "
              "01 00 02 10 48 69 FF FF 7E 00 ");

    ChooseRadio("RadioSendToWindow", 0);
    // Back in window mode, the grid shows its defaults again: row 2's X is 64, not the 999 typed
    // above.
    EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "64", "0", "64", "16", "[CH8]AB[CR]CD[FC01][FT101]EF"}));
    EXPECT_EQ(Row(7), (std::vector<std::string>{"7", "0", "48", "64", "16", "TEXT 6"}));
    EXPECT_FALSE(Find<QWidget>("StringGridWindows").isHidden());
    // The clear tab is hidden again in window mode.
    EXPECT_FALSE(inner->isTabVisible(inner->indexOf(&Find<QWidget>("TabEvent_Cls"))));
}

TEST_F(EventPageTest, TheDefaultGrid)
{
    // Row 0 holds the column titles, so the window rows start at 1.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "0", "0", "64", "16", "Hello"},
        {"2", "64", "0", "64", "16", "[CH8]AB[CR]CD[FC01][FT101]EF"},
        {"3", "0", "16", "64", "16", "[DH]:[DM]:[DS]"},
        {"4", "64", "16", "64", "16", "[FL000]{0}"},
        {"5", "0", "32", "64", "16", "[FC01]R[FC02]G[FC07]B"},
        {"6", "64", "32", "64", "16", "[DN]"},
        {"7", "0", "48", "64", "16", "TEXT 6"},
    };
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(Row(static_cast<int>(r) + 1), rows[r]) << r + 1;
    auto* grid = &Find<QTableWidget>("StringGridWindows");
    // Eight rows: the title row and the seven windows.
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->columnWidth(5), 120);
    // The table's own header is hidden, and row 0 serves in its place.
    EXPECT_TRUE(grid->horizontalHeader()->isHidden());
}
