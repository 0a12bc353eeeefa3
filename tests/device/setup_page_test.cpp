/*
 * Runs the Setup page against a simulated sign reached over loopback TCP, so each press goes
 * through the page's real send path and gets a reply. The fixture gives the host a temporary home
 * directory and points it at the simulator's port. It then reads what the host recorded: frames
 * sent, the last layout, monitor lines tagged RECV and message boxes. Tests cover the page against
 * its form, the frame each button sends, and how replies fill the power box, version and ADC
 * fields and key radios. They also cover no reply, a short reply and a bad sign id.
 */
#include "bench/device/setup_page.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "bench/device/clock_frames.h"
#include "bench/kit/control_text.h"
#include "tests/support/page_driver.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"
#include "tests/support/ui_form.h"

namespace {

// The "Setup" page against a virtual sign on loopback TCP.
class SetupPageTest : public ::testing::Test, protected testsupport::PageDriver {
protected:
    // The default arguments give the simulator three ADC readings, 616, 1000 and 3, which the ADC
    // tests rely on. A derived fixture passes other arguments.
    explicit SetupPageTest(std::vector<std::string> simArgs = {"--adc", "616,1000,3"})
        : PageDriver(page),
          sim({true, "127.0.0.1:0", "", "", std::move(simArgs)}),
          host(home.Path()),
          page(host)
    {
        // The simulator was given port 0, so it takes any free port, which is read back here and
        // handed to the host.
        host.UseTcp(sim.TcpHost(), sim.TcpPort());
    }

    // A reply counts as received when the host logged any monitor line tagged RECV.
    bool Replied() const { return !testsupport::TaggedLines(host.monitorLines, "RECV").empty(); }

    // Members are built in declaration order, so the host gets an existing home path and the page
    // an existing host.
    testsupport::TempDir home;
    testsupport::SimProcess sim;
    testsupport::TestBenchHost host;
    SetupPage page;
};

}  // namespace

TEST_F(SetupPageTest, HoldsEveryControlWithItsCaptionItemsAndDefault)
{
    // The form gives every control its class, caption, entries, default and limits;
    // the radio groups are checked as the page reads them.
    EXPECT_EQ(page.objectName(), "TabSheet_Time");
    // Compares each control with the form file for class, caption, entries, default and limits.
    testsupport::ExpectMatchesForm(page, testsupport::BenchForm("bench/device/setup_page.ui"));

    struct Items {
        const char* name;
        QStringList items;
        int index;
    };
    QStringList keys;
    // The keys run from KEY1 to KEY15.
    for (int k = 1; k <= 15; ++k) keys << QString("KEY%1").arg(k);
    // Each group is listed with its items in order and the index checked at start; RadioGroup2
    // starts with none checked, -1.
    const Items groups[] = {
        {"RGBoardCom1", {"9600", "19200", "38400", "57600", "115200"}, 3},
        {"RGBoardCom2", {"0: Default Slow", "1", "5", "10", "20", "50", "100", "200"}, 0},
        {"RadioGroup2", keys, -1},
        {"RGBeepMode",
         {"0: Beep 1-255ms", "1: Beep turn on", "2: Beep turn off", "3 or other: Return Beep Status"},
         0},
    };
    for (const Items& g : groups) {
        auto* group = &Find<QGroupBox>(g.name);
        QStringList items;
        // Items and index are read with the same kit helpers the page uses.
        for (QRadioButton* item : kit::RadioItems(*group)) items << item->text();
        EXPECT_EQ(items, g.items) << g.name;
        EXPECT_EQ(kit::RadioIndex(*group), g.index) << g.name;
    }
}

// The form check itself: a page that differs from its form in any one respect fails
// it once, naming the control.
TEST_F(SetupPageTest, FormCheckFindsEveryKindOfDifference)
{
    struct Case {
        const char* control;
        std::function<void(QWidget&)> change;
    };
    // There is one change per case. Together they cover caption, title, value, maximum, minimum,
    // current index, an added item, editability, check state, read-only, text and visibility.
    const Case cases[] = {
        {"LabelHour", [](QWidget& w) { static_cast<QLabel&>(w).setText("Hours"); }},
        {"GroupBoxBright", [](QWidget& w) { static_cast<QGroupBox&>(w).setTitle("Bright"); }},
        {"SuiSpinHour", [](QWidget& w) { static_cast<QSpinBox&>(w).setValue(5); }},
        {"SuiSpinMinute", [](QWidget& w) { static_cast<QSpinBox&>(w).setMaximum(60); }},
        {"SuiSpinSecond", [](QWidget& w) { static_cast<QSpinBox&>(w).setMinimum(1); }},
        {"CBBeepMs", [](QWidget& w) { static_cast<QComboBox&>(w).setCurrentIndex(0); }},
        {"CBBrightManual", [](QWidget& w) { static_cast<QComboBox&>(w).addItem("08:BRI 110%"); }},
        {"CBBeepMs", [](QWidget& w) { static_cast<QComboBox&>(w).setEditable(true); }},
        {"CBResistorKeyMode", [](QWidget& w) { static_cast<QCheckBox&>(w).setChecked(false); }},
        {"EditADC", [](QWidget& w) { static_cast<QLineEdit&>(w).setReadOnly(true); }},
        {"Edit4", [](QWidget& w) { static_cast<QLineEdit&>(w).setText("V1"); }},
        {"BtnBaud", [](QWidget& w) { w.hide(); }},
    };
    for (const Case& c : cases) {
        // A fresh page per case keeps earlier changes from adding failures.
        SetupPage fresh(host);
        c.change(PageDriver(fresh).Find<QWidget>(c.control));
        ::testing::TestPartResultArray failures;
        {
            // The fake reporter collects this thread's failures instead of failing the test, so
            // that they can be counted.
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            testsupport::ExpectMatchesForm(fresh, testsupport::BenchForm("bench/device/setup_page.ui"));
        }
        // There must be exactly one failure, and its message must name the changed control.
        ASSERT_EQ(failures.size(), 1) << c.control;
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.control), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}

TEST_F(SetupPageTest, EveryButtonSendsItsFrame)
{
    struct Case {
        const char* button;
        const char* frame;
        int layout;
    };
    // Each button is listed with the frame it sends from the page's defaults and the layout the
    // host ends on. The two countdown-load buttons give layout 5, and the rest give 0.
    const Case cases[] = {
        {"BtnSendPowerBrightToSign",
         "7E 01 FE FE 00 14 42 52 49 47 04 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF 7E 00 ", 0},
        {"BtnBaud", "7E 01 FE FE 00 06 42 41 55 44 36 00 FF FF 7E 00 ", 0},
        {"suiBtnPowerOn", "7E 01 FE FE 00 0B 50 57 4F 4E 02 00 00 00 00 00 00 FF FF 7E 00 ", 0},
        {"suiBtnPowerOff", "7E 01 FE FE 00 0B 50 57 4F 4E 03 00 00 00 00 00 00 FF FF 7E 00 ", 0},
        {"suiButtonGetPwr", "7E 01 FE FE 00 0B 50 57 4F 4E 00 00 00 00 00 00 00 FF FF 7E 00 ", 0},
        {"suiButton18", "7E 01 FE FE 00 05 53 54 49 44 11 FF FF 7E 00 ", 0},
        {"suiButton19", "7E 01 FE FE 00 05 53 54 49 44 10 FF FF 7E 00 ", 0},
        {"BtnQver", "7E 01 FE FE 00 04 51 56 45 52 FF FF 7E 00 ", 0},
        {"BtnGetAdc", "7E 01 FE FE 00 04 47 41 44 43 FF FF 7E 00 ", 0},
        {"suiButtonBeep", "7E 01 FE FE 00 06 42 45 45 50 00 28 FF FF 7E 00 ", 0},
        {"BitBtn6", "7E 01 FE FE 00 08 54 43 4E 54 00 02 02 02 FF FF 7E 00 ", 5},
        {"suiButtonSendTimer", "7E 01 FE FE 00 08 54 43 4E 54 00 02 02 02 FF FF 7E 00 ", 5},
        {"suiButton2", "7E 01 FE FE 00 04 55 50 44 54 FF FF 7E 00 ", 0},
        {"suiButton13", "61 32 ", 0},
    };
    // Every frame sent is shown in the protocol view: none leaves the view showing the
    // frame of an earlier button.
    for (const Case& c : cases) {
        // Layout and monitor lines are reset per button, so each check sees only that button's
        // effect.
        host.lastLayout = -1;
        host.monitorLines.clear();
        Click(c.button);
        ASSERT_FALSE(host.SentFrames().empty()) << c.button;
        EXPECT_EQ(host.SentFrames().back(), c.frame) << c.button;
        EXPECT_EQ(host.lastLayout, c.layout) << c.button;
        if (std::string(c.button) != "suiButton13") {
            EXPECT_TRUE(Replied()) << c.button;  // the two raw bytes get no answer
        }
    }
}

TEST_F(SetupPageTest, SendTimeCarriesTheClockOfTheMoment)
{
    // A fixed clock makes the frame predictable; the device frame tests expect the same bytes for
    // this date.
    page.SetClockSource(device::ClockTime::FromDate(2009, 1, 2, 3, 4, 5));
    host.lastLayout = -1;
    Click("BtnSendTime");
    EXPECT_EQ(host.SentFrames().back(),
              "7E 01 FE FE 00 0E 54 49 4D 45 01 08 09 01 02 03 04 05 05 00 FF FF 7E 00 ");
    EXPECT_EQ(host.lastLayout, 0) << "the view shows the TIME frame";
    EXPECT_TRUE(Replied());
}

TEST_F(SetupPageTest, CountdownThroughAllFourModes)
{
    // Only the load button BitBtn6 carries these values, as 99 59 07 in BCD; the other three modes
    // send zeros.
    Find<QSpinBox>("SuiSpinHour").setValue(99);
    Find<QSpinBox>("SuiSpinMinute").setValue(59);
    Find<QSpinBox>("SuiSpinSecond").setValue(7);
    struct Case {
        const char* button;
        const char* data;
    };
    const Case cases[] = {{"BitBtn6", "00 99 59 07 "},
                          {"BitBtn3", "01 00 00 00 "},
                          {"BitBtn4", "02 00 00 00 "},
                          {"BitBtn5", "03 00 00 00 "}};
    // Monitor lines are cleared per mode, so Replied sees only this button's reply.
    for (const Case& c : cases) {
        host.monitorLines.clear();
        Click(c.button);
        EXPECT_EQ(host.SentFrames().back(),
                  std::string("7E 01 FE FE 00 08 54 43 4E 54 ") + c.data + "FF FF 7E 00 ")
            << c.button;
        EXPECT_EQ(host.lastLayout, 5);
        EXPECT_TRUE(Replied()) << c.button;
        // Byte 10 of the reply follows the four command bytes and holds the status, expected to be
        // 00 for each mode.
        EXPECT_EQ(host.Reply().bytes[10], 0x00) << c.button;
    }
}

TEST_F(SetupPageTest, BrightnessBaudAndBeepFollowTheirControls)
{
    Find<QRadioButton>("RBBrightManual").setChecked(true);
    Find<QComboBox>("CBBrightManual").setCurrentIndex(5);
    Click("BtnSendPowerBrightToSign");
    // Each byte takes three characters, so offset 30 is byte 10, the first data byte; item index 5
    // gives the level 05.
    EXPECT_EQ(host.SentFrames().back().substr(30, 9), "04 00 05 ");

    // Index 4 is 115200 and index 7 is the delay 200, sent as 3C C8.
    ChooseRadio("RGBoardCom1", 4);
    ChooseRadio("RGBoardCom2", 7);
    Click("BtnBaud");
    EXPECT_EQ(host.SentFrames().back(), "7E 01 FE FE 00 06 42 41 55 44 3C C8 FF FF 7E 00 ");

    // Beep mode 2 sends 02 with no time.
    ChooseRadio("RGBeepMode", 2);
    Click("suiButtonBeep");
    EXPECT_EQ(host.SentFrames().back(), "7E 01 FE FE 00 06 42 45 45 50 02 00 FF FF 7E 00 ");
}

TEST_F(SetupPageTest, PowerCheckBoxFollowsTheSign)
{
    // The box follows what the sign reports: power off clears it, a query overrides a check made
    // by hand, and power on sets it.
    auto* power = &Find<QCheckBox>("CheckBox9");
    Click("suiBtnPowerOff");
    EXPECT_FALSE(power->isChecked());
    power->setChecked(true);
    Click("suiButtonGetPwr");
    EXPECT_FALSE(power->isChecked());
    Click("suiBtnPowerOn");
    EXPECT_TRUE(power->isChecked());
    Click("suiButtonGetPwr");
    EXPECT_TRUE(power->isChecked());
}

TEST_F(SetupPageTest, WithoutAReplyTheControlsKeepTheirContents)
{
    // Nothing listens on port 1 of the loopback: no reply comes.
    host.UseTcp("127.0.0.1", 1);
    // All three requests go unanswered, so the check box and both edits must keep what was set by
    // hand.
    auto* power = &Find<QCheckBox>("CheckBox9");
    power->setChecked(true);
    Find<QLineEdit>("Edit4").setText("before");
    Find<QLineEdit>("EditADC").setText("before");
    Click("suiButtonGetPwr");
    Click("BtnQver");
    Click("BtnGetAdc");
    EXPECT_TRUE(power->isChecked());
    EXPECT_EQ(Find<QLineEdit>("Edit4").text(), "before");
    EXPECT_EQ(Find<QLineEdit>("EditADC").text(), "before");
}

TEST_F(SetupPageTest, VersionIsReadIntoEdit4)
{
    Click("BtnQver");
    // The simulator's version texts are joined as labelled fields separated by three spaces.
    EXPECT_EQ(Find<QLineEdit>("Edit4").text(),
              "[ARM]: ARM V4.82   [AVR]: AVR V2.5   [SUB]: SUB V1.2   [NAME]: K77T05 signsim");
}

TEST_F(SetupPageTest, AdcShowsTheKeyAndTheVoltages)
{
    auto* keys = &Find<QGroupBox>("RadioGroup2");
    Click("BtnGetAdc");
    EXPECT_EQ(kit::RadioIndex(*keys), 0);  // KEY1: 616 / 4 = 154
    // Each count is 5 mV: 616 gives 3.08V, 1000 gives 5.00V, and 3 gives 0.015, shown as 0.02V.
    EXPECT_EQ(Find<QLineEdit>("EditADC").text(), "3.08V  5.00V  0.02V ");

    // Unchecked, the page uses the old keypad's ranges, where KEY1 needs 168 to 172.
    Find<QCheckBox>("CBResistorKeyMode").setChecked(false);
    Click("BtnGetAdc");
    EXPECT_EQ(kit::RadioIndex(*keys), -1);  // no key of the old keypad is near 154
}

// A sign without readings (given none it can use) answers GADC with a status alone:
// the page shows the readings absent and no key, never bytes of the reply's check or
// of an earlier reply.
class SetupPageWithoutAdcTest : public SetupPageTest {
protected:
    SetupPageWithoutAdcTest() : SetupPageTest({"--adc", "none"}) {}
};

TEST_F(SetupPageWithoutAdcTest, AnAdcReplyWithoutReadingsShowsThemAbsent)
{
    Click("BtnQver");  // a long reply first, its bytes left beyond the short one
    auto* keys = &Find<QGroupBox>("RadioGroup2");
    // A key and a text set beforehand show that the short reply clears the key and replaces the
    // text with dashes.
    kit::SetRadioIndex(*keys, 2);
    Find<QLineEdit>("EditADC").setText("before");
    Click("BtnGetAdc");
    ASSERT_TRUE(Replied());
    EXPECT_EQ(Find<QLineEdit>("EditADC").text(), "-  -  - ");
    EXPECT_EQ(kit::RadioIndex(*keys), -1);
}

TEST_F(SetupPageTest, ASignIdThatIsNoNumberStopsBeforeSending)
{
    // With a letter in the sign id, each of these buttons must raise the conversion box and send
    // nothing.
    host.signIdText = "12a";
    for (const char* button : {"BtnQver", "suiButtonBeep", "BitBtn3", "BtnSendTime"}) {
        // Boxes and the sent count are taken per button, so each button is checked on its own.
        host.boxes.clear();
        const std::size_t sent = host.SentFrames().size();
        Click(button);
        EXPECT_EQ(host.SentFrames().size(), sent) << button;
        EXPECT_EQ(host.boxes, std::vector<std::string>{"'12a' is not a valid integer value"}) << button;
    }
}

TEST_F(SetupPageTest, ASignIdIsWrittenEscaped)
{
    host.signIdText = "126";  // 00 7E
    Click("BtnQver");
    // The id bytes 00 7E go out as 00 7D 02.
    EXPECT_EQ(host.SentFrames().back(), "7E 01 00 7D 02 00 04 51 56 45 52 FF FF 7E 00 ");
}
