/*
 * Checks the main window's start-up through the WindowTest fixture. Each fixture test calls Open
 * with the text of setup.cfg, or with null for no file, before any Find. It then reads controls by
 * object name and checks what was loaded, what Settings holds, or what a click changed. Reopen
 * starts the window again, so a value that comes back afterwards was kept. The last two tests run
 * without the fixture and check that the window frame fits the screen's available area.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/kit/control_text.h"
#include "bench/shell/window_placement.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/paths.h"

namespace {

// The table pins the start-up rules by example: COMMUTYPEIDX=1 picks TCP/IP and swaps which panel
// is hidden. COM=4 shows "COM5", so the stored port is a zero-based index. LANGUAGE EN and en both
// give English, while CN, an empty value or no file give the Chinese title.
TEST_F(WindowTest, StartUpFromSetupCfg)
{
    struct Case {
        const char* what;
        const char* settings;  // null: no setup.cfg
        const char* link;
        bool tcpPanel;
        const char* port;
        const char* monitorTitle;  // shows the language
    };
    const Case cases[] = {
        {"no file", nullptr, "RS232", false, "COM1", "通讯窗口"},
        {"network link", "[PORT]\nCOMMUTYPEIDX=1\n[PROGRAM]\nLANGUAGE=EN\n", "TCP/IP", true, "COM1",
         "Communication Monitor"},
        {"port index 4", "[PORT]\nCOM=4\n", "RS232", false, "COM5", "通讯窗口"},
        {"language lower case", "[PROGRAM]\nLANGUAGE=en\n", "RS232", false, "COM1", "Communication Monitor"},
        {"language CN", "[PROGRAM]\nLANGUAGE=CN\n", "RS232", false, "COM1", "通讯窗口"},
        {"empty language", "[PROGRAM]\nLANGUAGE=\n", "RS232", false, "COM1", "通讯窗口"},
    };
    for (const auto& c : cases) {
        // The file is deleted first so that one left by the previous case cannot be read by the
        // next.
        std::filesystem::remove(home.File("setup.cfg"));
        if (c.settings) {
            Open(std::string(c.settings));
        } else {
            // The null branch must stay apart, so that the case starts with no setup.cfg at all
            // rather than an empty one.
            Open(nullptr);
        }
        EXPECT_EQ(Text("RadioGroupCommu"), c.link) << c.what;
        EXPECT_EQ(Find<QWidget>("PanelTcpip")->isHidden(), !c.tcpPanel) << c.what;
        EXPECT_EQ(Find<QWidget>("PanelRs232")->isHidden(), c.tcpPanel) << c.what;
        EXPECT_EQ(Text("CBComPort1"), c.port) << c.what;
        EXPECT_EQ(Text("LabelCommuMonitor"), QString::fromUtf8(c.monitorTitle)) << c.what;
        // Design values that are never stored.
        EXPECT_EQ(Text("CBComBaud1"), "57600") << c.what;
        EXPECT_EQ(Text("ComboBox9"), "1000") << c.what;
        EXPECT_EQ(Text("EditSignEdit"), "65278") << c.what;
        EXPECT_EQ(Text("EditTcpip"), "192.168.1.250") << c.what;
        // TabOf gives the tab widget holding the page and the page's index, and the page must be
        // the current tab at start-up.
        const auto start = kit::TabOf(*Find<QWidget>("TabSheet_ProgramSelect"));
        ASSERT_TRUE(start.has_value()) << c.what;
        EXPECT_EQ(start->tabs->currentIndex(), start->index) << c.what;
        // Only the no-file case checks this, since the other cases wrote the file themselves.
        if (!c.settings) {
            EXPECT_FALSE(std::filesystem::exists(home.File("setup.cfg")))
                << "a start from no file writes nothing";
        }
    }
}

// ReadInt's default of -9 would show up if the key were missing. The second Open starts from 0 so
// that only the radio click can store 1, and Reopen shows that it survives a restart.
TEST_F(WindowTest, NetworkLinkIsWrittenBackAndKeptAcrossRestarts)
{
    Open("[PORT]\nCOMMUTYPEIDX=1\n");
    EXPECT_EQ(Settings().ReadInt("PORT", "COMMUTYPEIDX", -9), 1);

    Open("[PORT]\nCOMMUTYPEIDX=0\n");
    Find<QRadioButton>("RadioGroupCommu_1")->click();
    EXPECT_FALSE(Find<QWidget>("PanelTcpip")->isHidden());
    EXPECT_TRUE(Find<QWidget>("PanelRs232")->isHidden());
    EXPECT_EQ(Settings().ReadInt("PORT", "COMMUTYPEIDX", -9), 1);
    Reopen();
    EXPECT_EQ(Text("RadioGroupCommu"), "TCP/IP");
}

TEST_F(WindowTest, PickingAPortStoresItsIndex)
{
    Open(nullptr);
    auto* ports = Find<QComboBox>("CBComPort1");
    ports->setCurrentIndex(6);
    // Qt's setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // handler that stores the index. Index 6 reads back as "COM7".
    emit ports->activated(6);
    EXPECT_EQ(Settings().ReadInt("PORT", "COM", -1), 6);
    Reopen();
    EXPECT_EQ(Text("CBComPort1"), "COM7");
}

// Traced cycle: 65278 goes to 1; values below 9, negatives included, go up by one; 9 and above go
// to 65278. "00009" parses as 9 and so also goes to 65278.
TEST_F(WindowTest, SignIdQuickCycle)
{
    Open(nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"65278", "1"}, {"8", "9"}, {"9", "65278"},     {"300", "65278"},
        {"-3", "-2"},   {"0", "1"}, {"00009", "65278"},
    };
    auto* edit = Find<QLineEdit>("EditSignEdit");
    for (const auto& [before, after] : cases) {
        edit->setText(before);
        form->Links().Label12Click();
        EXPECT_EQ(edit->text(), after) << before;
    }
    edit->setText("abc");
    // Cleared so that exactly the message from this click is counted. Text that is not an integer
    // is left as it was, and one box message is printed.
    printed.clear();
    form->Links().Label12Click();
    EXPECT_EQ(edit->text(), "abc");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "[BOX] 'abc' is not a valid integer value");
}

TEST_F(WindowTest, HideTogglesBothViews)
{
    Open(nullptr);
    auto* hide = Find<QPushButton>("Hide");
    hide->click();
    EXPECT_TRUE(Find<QWidget>("Memo1")->isHidden());
    EXPECT_TRUE(Find<QWidget>("MemoOut")->isHidden());
    hide->click();
    EXPECT_FALSE(Find<QWidget>("Memo1")->isHidden());
    EXPECT_FALSE(Find<QWidget>("MemoOut")->isHidden());
}

// With two scripts the first row is selected and fills the editing fields. ComboBoxFileId moves
// from its design value 160 to 15, and LabelMsg is emptied from ".".
TEST_F(WindowTest, StartListsAndFirstScriptSelected)
{
    Open(
        "[PROGRAM]\nLANGUAGE=EN\nCOUNT=2\nPGM_NAME_0=First\nPGM_TEXT_0=one\nPGM_STAR_0=3\n"
        "PGM_NAME_1=Second\nPGM_TEXT_1=two\n");
    EXPECT_EQ(Text("ComboBoxLong"), "5");
    EXPECT_EQ(Find<QComboBox>("ComboBoxLong")->count(), 26);
    EXPECT_EQ(Find<QComboBox>("ComboBoxFileId")->count(), 120);
    EXPECT_EQ(Find<QComboBox>("CBRamVarID")->count(), 16);
    EXPECT_EQ(Text("CBFlashVarID"), "Flash Var 0");
    EXPECT_EQ(Find<QComboBox>("CBFlashVarID")->count(), 128);
    EXPECT_EQ(Text("CBFontTableNumEvent2"), " No.0");
    EXPECT_EQ(Find<QListWidget>("ListBoxPgm")->currentRow(), 0);
    EXPECT_EQ(Text("EditPgmAlias"), "First");
    EXPECT_EQ(Text("GroupBoxPgmEdit"), "First");
    EXPECT_EQ(Text("Edit5"), "one");
    EXPECT_EQ(Text("ComboBoxFileId"), "15");
    EXPECT_EQ(Text("LabelMsg"), "");
}

TEST_F(WindowTest, WithoutScriptsTheEditingFieldsKeepTheirDesignValues)
{
    Open("[PROGRAM]\nLANGUAGE=EN\n");
    EXPECT_EQ(Find<QListWidget>("ListBoxPgm")->count(), 0);
    EXPECT_EQ(Text("Edit5"), "Hello");
    EXPECT_EQ(Text("EditPgmAlias"), "");
    EXPECT_EQ(Text("GroupBoxPgmEdit"), " Program Edit");
    EXPECT_EQ(Text("ComboBoxFileId"), "160");
    EXPECT_EQ(Text("LabelMsg"), ".");
    // With no scripts, no PGM_TEXT key is written to the settings.
    EXPECT_EQ(SettingsText().find("PGM_TEXT"), std::string::npos);
}

// An operator's window opens within the screen's free area: on a 1280 x 720 screen the
// window of 1314 x 712 is made narrower, and the pages scroll below their designed
// size. The window is opened by a child of this test program on such a screen.
TEST(WindowOnScreen, AnOperatorsWindowOpensWithinASmallScreen)
{
    // Only the child run started below has this variable set. It builds the form directly in a
    // temporary home and processes events so the window is shown and placed before its geometry is
    // read.
    if (std::getenv("SIGN_TEST_SMALL_SCREEN")) {
        testsupport::TempDir home;
        shell::TForm1 form(home.Path());
        form.show();
        QCoreApplication::processEvents();
        const QScreen* screen = form.screen();
        ASSERT_NE(screen, nullptr);
        const QRect available = screen->availableGeometry();
        // This fails if the child was not given the configured 1280 x 720 screen.
        ASSERT_EQ(available.size(), QSize(1280, 720));
        const QRect frame = form.frameGeometry();
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        return;
    }
    // The parent writes an offscreen-platform config with one 1280 x 720 screen at 96 DPI and
    // ratio 1. It reruns this binary filtered to this one test, and passing needs both exit status
    // 0 and gtest's one-test pass line.
    testsupport::TempDir dir;
    testsupport::WriteTextFile(
        dir.File("screen.json"),
        R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 720,)"
        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const testsupport::ProgramRun run =
        testsupport::RunProgram(testsupport::BinDir() + "/shell_tests",
                                {"--gtest_filter=WindowOnScreen.AnOperatorsWindowOpensWithinASmallScreen",
                                 "-platform", "offscreen:configfile=" + dir.File("screen.json")},
                                {{"SIGN_TEST_SMALL_SCREEN", "1"}});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

// Traced cases: 1280 x 696 at y 24 less margins 4+4 and 28+4 gives 1272 x 664 at (4, 52). On 1920
// x 1080 the 1322 x 744 frame is centred at (299, 168), putting the client at (303, 196). On the
// second screen, x 1920 is added to the centred 303. When the minimum exceeds the area, the
// minimum size is kept at the area's origin.
TEST(WindowOnScreen, PlacementKeepsTheFrameWithinTheFreeArea)
{
    struct Case {
        const char* what;
        QRect available;
        QMargins frame;
        QSize minimum;
        QRect expected;
    };
    const QSize designed(1314, 712);
    const Case cases[] = {
        {"1280 x 720 with a panel", QRect(0, 24, 1280, 696), QMargins(4, 28, 4, 4), QSize(600, 500),
         QRect(4, 52, 1272, 664)},
        {"a large screen", QRect(0, 0, 1920, 1080), QMargins(4, 28, 4, 4), QSize(600, 500),
         QRect(303, 196, 1314, 712)},
        {"a second screen to the right", QRect(1920, 0, 1920, 1080), QMargins(), QSize(600, 500),
         QRect(2223, 184, 1314, 712)},
        {"smaller than the minimum", QRect(0, 0, 640, 480), QMargins(), QSize(700, 500),
         QRect(0, 0, 700, 500)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::WindowPlacement(designed, c.minimum, c.available, c.frame), c.expected) << c.what;
    }
}

}  // namespace
