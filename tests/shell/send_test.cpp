/*
 * Tests how the main window sends a frame and reports it: over a pseudo-terminal mapped to a
 * serial port, over TCP to host:port, as raw bytes from a page, and as typed hex text. A send
 * writes a [PORT] line, the [SEND] text, the [RECV] reply and a closing separator to the monitor.
 * It also keeps the reply bytes for Reply(). The protocol view Memo1 lays out the frame in
 * EditHexData. The batch test checks that text which fails to parse is neither sent nor left in
 * the view.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include "protocol/frame_layout.h"
#include "protocol/frame_text.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/sim_process.h"

using testsupport::kSeparator;

namespace {

// The probe frame's text, used both to type a frame and to match SEND lines.
const std::string& kNoneProbe = testsupport::kNoneProbeText;

// rfind from position 0 can only match at the very start, so this is a prefix test.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(WindowTest, SendsOverThePtyOfTheMappedPort)
{
    testsupport::SimProcess::Options options;
    // There is no TCP listener; the simulator links a pty at sign-pty instead.
    options.tcp = false;
    options.ptyLink = home.File("sign-pty");
    testsupport::SimProcess sign(options);
    // COM=6 selects the port shown as COM7, and [SERIALPORTS] maps COM7 to the simulator's pty.
    Open("[PORT]\nCOM=6\n[SERIALPORTS]\nCOM7=" + sign.PtyPath() + "\n");
    Find<QComboBox>("CBComBaud1")->setCurrentText("115200");
    // The status is set beforehand, so the empty LabelMsg below proves that a successful send
    // clears it.
    form->SetStatusText("busy");

    form->SetHexData(kNoneProbe);
    form->BtnSend1Click();

    EXPECT_EQ(Text("LabelMsg"), "");
    const auto lines = MonitorLines();
    ASSERT_EQ(lines.size(), 4u) << Text("MemoOut").toStdString();
    EXPECT_EQ(lines[0], "[PORT]: COM7");
    EXPECT_EQ(lines[1], "[SEND]: " + kNoneProbe);
    EXPECT_TRUE(StartsWith(lines[2], "[RECV]: 7E 01 ")) << lines[2];
    EXPECT_EQ(lines[3], kSeparator);
    EXPECT_GT(form->SendFrameText(), 4);
    EXPECT_EQ(form->Reply().bytes[0], 0x7E);
    // Byte 10 of the reply is the status, which is 00 here.
    EXPECT_EQ(form->Reply().bytes[10], 0x00) << "status";

    // SpeedButton1 clears the monitor.
    Find<QToolButton>("SpeedButton1")->click();
    EXPECT_TRUE(MonitorLines().empty());
}

TEST_F(WindowTest, SendsOverTcpToThePortAfterTheColon)
{
    testsupport::SimProcess sign({});
    Open("[PORT]\nCOMMUTYPEIDX=1\n");
    Find<QLineEdit>("EditTcpip")
        ->setText(QString::fromStdString(sign.TcpHost() + ":" + std::to_string(sign.TcpPort())));
    form->SetHexData(kNoneProbe);
    EXPECT_GT(form->SendFrameText(), 4);
    const auto lines = MonitorLines();
    ASSERT_GE(lines.size(), 4u);
    // The PORT line names the host and the byte count, which is 14 for the probe's fourteen pairs.
    EXPECT_EQ(lines[0], "[PORT]: Send " + sign.TcpHost() + " bytes:14");
    EXPECT_EQ(lines[1], "[SEND]: " + kNoneProbe);
    // Over TCP, more lines may come between SEND and RECV, so the reply is checked on the second
    // line from the end.
    EXPECT_TRUE(StartsWith(lines[lines.size() - 2], "[RECV]: 7E 01 ")) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), kSeparator);
    EXPECT_EQ(form->Reply().bytes[0], 0x7E);
}

// A page's frame goes out as its bytes: what EditHexData holds meanwhile is neither
// sent nor logged, and the SEND line is the frame's own text.
TEST_F(WindowTest, AFrameInBytesIsSentWithoutReadingEditHexData)
{
    testsupport::SimProcess sign({});
    Open("[PORT]\nCOMMUTYPEIDX=1\n");
    Find<QLineEdit>("EditTcpip")
        ->setText(QString::fromStdString(sign.TcpHost() + ":" + std::to_string(sign.TcpPort())));
    const QString typed = "7E 01 00 01 00 04 51 56 45 52 FF FF 7E 00 ";
    // A different frame is typed, so any read of EditHexData would show up in the SEND line or in
    // the sent bytes.
    form->SetHexData(typed.toStdString());
    const std::vector<std::uint8_t> frame = protocol::FrameTextToBytes(kNoneProbe);
    // SendFrame takes bytes already parsed from kNoneProbe.
    EXPECT_GT(form->SendFrame(frame), 4);
    const auto lines = MonitorLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[SEND]: " + kNoneProbe);
    EXPECT_EQ(form->Session().LastExchange().sent, frame);
    EXPECT_EQ(Text("EditHexData"), typed) << "the window sends the bytes it is given";
    EXPECT_EQ(form->Reply().bytes[6], 'N') << "the sign answered the NONE frame";
}

TEST_F(WindowTest, ProtocolViewShowsTheFrameWithTheHiddenOptions)
{
    Open(nullptr);
    form->SetHexData(kNoneProbe);
    form->ShowFrameLayout(0);
    EXPECT_EQ(Text("Memo1").toStdString(), protocol::ShowFrameLayout(kNoneProbe, 0, false, 5));
    form->SetHexData("");
    // An empty EditHexData leaves the view empty.
    form->ShowFrameLayout(3);
    EXPECT_EQ(Text("Memo1"), "");
}

// Ticked, each field of a TCNT frame stands on a line of its own in the view; the
// line breaks leave no stray carriage return in the memo.
TEST_F(WindowTest, ProtocolViewPutsEachCommentedFieldOnItsOwnLine)
{
    Open(nullptr);
    Find<QCheckBox>("CheckBoxComment")->setChecked(true);
    form->SetHexData("7E 01 FE FE 00 08 54 43 4E 54 00 01 02 03 FF FF 7E 00 ");
    form->ShowFrameLayout(5);
    const QStringList lines = Text("Memo1").split('\n');
    // The text ends with a newline, so splitting it gives an empty ninth entry after the last
    // field line.
    ASSERT_EQ(lines.size(), 9) << Text("Memo1").toStdString();
    EXPECT_EQ(lines[0], "7E 01            //------ 02 Head");
    EXPECT_EQ(lines[5], "01 02 03            //------ 03 BCD Time");
    EXPECT_EQ(lines[7], "7E 00            //------ 02 End");
    EXPECT_EQ(lines[8], "");
    EXPECT_FALSE(Text("Memo1").contains('\r'));
}

// The operator's typed frame is hex pairs separated by blanks, the last one with or
// without its blank: all of it goes out and the view shows it. Text that is not that
// sends nothing, says where it goes wrong, and leaves no other frame in the view.
TEST(TypedFrame, GoesOutWholeOrNotAtAllWithTheFrameJustSentInTheView)
{
    testsupport::TempDir home;
    testsupport::SimProcess::Options options;
    options.logFile = home.File("sign.log");
    testsupport::SimProcess sign(options);
    const std::string noneWithoutLastBlank = "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00";
    // BtnGetAdc first puts its own frame in the view. Then four texts are tried: the probe without
    // its last blank, the probe in lower case, the probe with no blanks, and one whose last byte
    // has a single digit.
    testsupport::WriteTextFile(home.File("script.txt"),
                               UseTcpSign(sign) +
                                   "click BtnGetAdc\n"
                                   "set EditHexData " +
                                   noneWithoutLastBlank +
                                   "\n"
                                   "click BtnSend1\n"
                                   "set EditHexData 7e 01 fe fe 00 04 4e 4f 4e 45 ff ff 7e 00\n"
                                   "click BtnSend1\n"
                                   "set EditHexData 7E01FEFE000" +
                                   "44E4F4E45FFFF7E00\n"
                                   "click BtnSend1\n"
                                   "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 0\n"
                                   "click BtnSend1\n");
    const testsupport::ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
    EXPECT_EQ(run.status, 0) << run.out;

    // Both readable texts went out as the 14 bytes of the probe, and nothing else did.
    const std::string log = testsupport::ReadTextFile(home.File("sign.log"));
    EXPECT_EQ(log.find("BAD"), std::string::npos) << log;
    std::size_t frames = 0;
    // Each frame the simulator received is one "RX " entry in its log, and no BAD entry means none
    // arrived malformed.
    for (std::size_t at = log.find("RX "); at != std::string::npos; at = log.find("RX ", at + 1)) ++frames;
    EXPECT_EQ(frames, 3u) << "GADC and two probes: " << log;
    std::size_t probes = 0;
    for (std::size_t at = run.out.find("[SEND]: " + kNoneProbe + "\n"); at != std::string::npos;
         at = run.out.find("[SEND]: " + kNoneProbe + "\n", at + 1))
        ++probes;
    EXPECT_EQ(probes, 2u) << run.out;

    // The view shows the probe after each send, not the GADC frame the page showed.
    std::string view = protocol::ShowFrameLayout(kNoneProbe, 0, false, 5);
    // Each newline becomes the two characters \n, as the batch output prints the view on one line.
    // The search resumes two past the replacement so it is not matched again.
    for (std::size_t at = view.find('\n'); at != std::string::npos; at = view.find('\n', at + 2))
        view.replace(at, 1, "\\n");
    std::size_t views = 0;
    for (std::size_t at = run.out.find("[VIEW] " + view + "\n"); at != std::string::npos;
         at = run.out.find("[VIEW] " + view + "\n", at + 1))
        ++views;
    EXPECT_EQ(views, 2u) << run.out;

    // Counting from 1, character 3 of "7E01..." is the '0' that follows the pair 7E with no blank.
    EXPECT_NE(run.out.find("[ERROR]: Frame not sent: character 3 '0' follows a pair without a blank"),
              std::string::npos)
        << run.out;
    // Thirteen pairs with their blanks fill characters 1 to 39, so the lone '0' is character 40.
    EXPECT_NE(run.out.find("[ERROR]: Frame not sent: character 40 '0' is a lone hex digit, a byte has two"),
              std::string::npos)
        << run.out;
    // An empty VIEW line shows that the failed text cleared the view instead of leaving the GADC
    // frame there.
    EXPECT_NE(run.out.find("[VIEW] \n"), std::string::npos)
        << "a text that is not sent leaves the view empty";
}

}  // namespace
