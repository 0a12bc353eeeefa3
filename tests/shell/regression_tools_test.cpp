/*
 * Checks the bench's repeat-testing tools in two ways. Most tests run the signbench program in
 * batch mode with a temporary home directory and a simulated sign started by SimProcess, then
 * search the printed output and the files left in that home. The fixture tests open the main
 * window in-process through WindowTest and drive its widgets directly. A batch script is plain
 * text with one command per line, such as set, click, tick, show or an expect check, and
 * UseTcpSign usually prefixes it to point the bench at the simulator. Persistence is tested by
 * running twice on one home, so the second run sees only what the first stored.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "bench/shell/monitor_keeper.h"
#include "bench/shell/send_history.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

// The bench's tools for repeating a sign's tests: recording and replay, reply times,
// the send history, the stored TCP/IP address and the list of controls.
namespace {

using testsupport::ProgramRun;

// Two script lines: type the 14-byte probe frame into EditHexData, trailing blank included, and
// press BtnSend1. Tests append it to their batch scripts.
const std::string kProbe = "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \nclick BtnSend1\n";

// Runs the signbench binary from the build output directory with the given arguments and returns
// its exit status and captured output.
ProgramRun Bench(const std::vector<std::string>& args)
{
    return testsupport::RunProgram(testsupport::BinDir() + "/signbench", args);
}

// Collects each "[CASE] name: passed" or "name: failed" line of a batch run, in order, so two runs
// can be compared verdict by verdict. Other lines that start with "[CASE] " are skipped.
std::vector<std::string> CaseLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = out.find("[CASE] ", at)) != std::string::npos) {
        // When the last line has no newline, end is npos: substr then takes the rest of the
        // output, and setting at to npos ends the loop.
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        if (line.find(": passed") != std::string::npos || line.find(": failed") != std::string::npos)
            lines.push_back(line);
        at = end;
    }
    return lines;
}

// A session recorded against a sign, then replayed by signsim from the recording:
// the same script comes to the same verdicts, and a request the recording does not
// know is acknowledged and logged.
TEST(RecordAndReplay, ARecordedSessionReplaysToTheSameVerdicts)
{
    testsupport::TempDir home;
    const std::string script = "case probe\n" + kProbe +
                               "expect-reply 7E 01\n"
                               "expect-status 00\n"
                               "case refused\n"
                               "set EditHexData 7E 01 FE FE 00 04 4D 52 45 44 FF FF 7E 00 \n"
                               "click BtnSend1\n"
                               "expect-status 00\n";
    // The recording sign lives in the inner block, so it stops before the replaying simulator
    // starts on the same home.
    std::string first;
    {
        testsupport::SimProcess sign({});
        testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + script);
        const ProgramRun run =
            Bench({"--home", home.Path(), "--batch", home.File("s.txt"), "--record", home.File("rec.jsonl")});
        first = run.out;
        ASSERT_FALSE(CaseLines(first).empty()) << first;
    }
    const std::string recording = testsupport::ReadTextFile(home.File("rec.jsonl"));
    // Each exchange is one JSON line in rec.jsonl: the sent frame without its trailing blank, then
    // the reply, which starts with 7E.
    EXPECT_NE(recording.find("{\"sent\":\"7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00\",\"reply\":\"7E"),
              std::string::npos)
        << recording;

    testsupport::SimProcess::Options replay;
    // In replay mode the simulator answers from the recording, and its log file shows which
    // requests it could not match.
    replay.extraArgs = {"--replay", home.File("rec.jsonl")};
    replay.logFile = home.File("sim.log");
    testsupport::SimProcess sign(replay);
    // The same script is written again with one extra case whose frame was never recorded.
    testsupport::WriteTextFile(home.File("s.txt"),
                               UseTcpSign(sign) + script + "case unknown\n" +
                                   "set EditHexData 7E 01 FE FE 00 04 41 42 43 44 FF FF 7E 00 \n"
                                   "click BtnSend1\n"
                                   "expect-status 00\n");
    const ProgramRun run = Bench({"--home", home.Path(), "--batch", home.File("s.txt")});
    std::vector<std::string> expected = CaseLines(first);
    // The unrecorded case still passes because the replaying simulator acknowledges it with status
    // 00, which is what the script expects.
    expected.push_back("[CASE] unknown: passed");
    EXPECT_EQ(CaseLines(run.out), expected) << run.out;
    // The simulator logs the unmatched request's payload bytes after UNKNOWN.
    EXPECT_NE(testsupport::ReadTextFile(home.File("sim.log")).find("UNKNOWN 41 42 43 44"), std::string::npos);
}

// A recording of a silent sign replays as a silent sign.
TEST(RecordAndReplay, ASilentSignReplaysSilent)
{
    testsupport::TempDir home;
    {
        testsupport::SimProcess::Options options;
        options.extraArgs = {"--fault", "silent"};
        testsupport::SimProcess sign(options);
        testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + kProbe);
        Bench({"--home", home.Path(), "--batch", home.File("s.txt"), "--record", home.File("rec.jsonl")});
    }
    // A send that got no answer is recorded with a null reply.
    EXPECT_NE(testsupport::ReadTextFile(home.File("rec.jsonl")).find("\"reply\":null"), std::string::npos);
    testsupport::SimProcess::Options replay;
    replay.extraArgs = {"--replay", home.File("rec.jsonl")};
    testsupport::SimProcess sign(replay);
    // expect-silence fails the run unless no reply arrives, so a zero exit status proves the
    // replay stayed silent.
    testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + kProbe + "expect-silence\n");
    const ProgramRun run = Bench({"--home", home.Path(), "--batch", home.File("s.txt")});
    EXPECT_EQ(run.status, 0) << run.out;
}

// With Time ticked every exchange is followed by its reply times; unticked, the
// output has no [TIME] line at all.
TEST(ReplyTimes, PrintedOnlyWithTimeTicked)
{
    testsupport::SimProcess::Options options;
    // The late:40 fault makes the reply measurably late. The first-byte check below allows 40 ms
    // less a tenth, which is 36 ms.
    options.extraArgs = {"--fault", "late:40"};
    testsupport::SimProcess sign(options);
    testsupport::TempDir home;
    testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + kProbe);
    const ProgramRun plain = Bench({"--home", home.Path(), "--batch", home.File("s.txt")});
    EXPECT_EQ(plain.out.find("[TIME]"), std::string::npos) << plain.out;

    testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + "tick CheckBoxTime\n" + kProbe);
    const ProgramRun timed = Bench({"--home", home.Path(), "--batch", home.File("s.txt")});
    std::smatch match;
    // Groups 2 and 4 capture the first-byte and complete times. Either time may print as "-" when
    // unmeasured, which leaves its group unmatched.
    const std::regex line(R"(\[TIME\] first byte (-|([0-9.]+) ms), complete (-|([0-9.]+) ms)\n)");
    ASSERT_TRUE(std::regex_search(timed.out, match, line)) << timed.out;
    ASSERT_TRUE(match[2].matched && match[4].matched) << "both reply times are measured: " << match[0];
    const double firstByte = std::stod(match[2]);
    const double complete = std::stod(match[4]);
    EXPECT_GE(firstByte, 40.0 * 0.9);
    EXPECT_GE(complete, firstByte);
    // The upper bound of ten seconds only catches a wildly wrong clock or unit.
    EXPECT_LT(complete, 10'000.0);
}

TEST(ReplyTimes, TheSuffixOfAReplyLine)
{
    // The suffix uses the complete time when there is one, otherwise the first-byte time, with one
    // decimal: 12.44 prints as 12.4 and 3.14 as 3.1. With neither time the suffix is empty.
    EXPECT_EQ(shell::ReplyTimeSuffix(3.14, 12.44), " (+12.4 ms)");
    EXPECT_EQ(shell::ReplyTimeSuffix(3.14, std::nullopt), " (+3.1 ms)");
    EXPECT_EQ(shell::ReplyTimeSuffix(std::nullopt, std::nullopt), "");
}

// The TCP/IP address a batch run types is where the next run on that home sends.
TEST(TcpAddress, StoredAcrossARestart)
{
    testsupport::TempDir home;
    testsupport::SimProcess sign({});
    const std::string address = sign.TcpHost() + ":" + std::to_string(sign.TcpPort());
    // show EditTcpip comes before UseTcpSign's lines, so it prints the value loaded at startup.
    // That value is the built-in default while setup.cfg has no TCPIP key.
    testsupport::WriteTextFile(home.File("first.txt"), "show EditTcpip\n" + UseTcpSign(sign));
    const ProgramRun first = Bench({"--home", home.Path(), "--batch", home.File("first.txt")});
    EXPECT_NE(first.out.find("EditTcpip=192.168.1.250\n"), std::string::npos) << "the default without a key";
    // The second script never sets an address, so the send reaches the simulator only through the
    // address the first run stored.
    testsupport::WriteTextFile(home.File("second.txt"), "show EditTcpip\n" + kProbe + "expect-status 00\n");
    const ProgramRun second = Bench({"--home", home.Path(), "--batch", home.File("second.txt")});
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("EditTcpip=" + address + "\n"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("[PORT]: Send " + sign.TcpHost()), std::string::npos) << second.out;
    // The address is stored as host:port under TCPIP.
    EXPECT_NE(testsupport::ReadTextFile(home.File("setup.cfg")).find("TCPIP=" + address + "\n"),
              std::string::npos);
}

// The baud rate a batch run picks is the one the next run on that home starts with.
TEST(BaudRate, StoredAcrossARestart)
{
    testsupport::TempDir home;
    // show runs before choose, so the first run prints the default of 57600 and then stores 115200
    // as BAUD.
    testsupport::WriteTextFile(home.File("first.txt"), "show CBComBaud1\nchoose CBComBaud1 115200\n");
    const ProgramRun first = Bench({"--home", home.Path(), "--batch", home.File("first.txt")});
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("CBComBaud1=57600\n"), std::string::npos) << "the default without a key";
    EXPECT_NE(testsupport::ReadTextFile(home.File("setup.cfg")).find("BAUD=115200\n"), std::string::npos);
    testsupport::WriteTextFile(home.File("second.txt"), "show CBComBaud1\n");
    const ProgramRun second = Bench({"--home", home.Path(), "--batch", home.File("second.txt")});
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("CBComBaud1=115200\n"), std::string::npos) << second.out;
}

TEST(Controls, ListsEveryControlAScriptCanName)
{
    testsupport::TempDir home;
    // --controls prints the controls a script can name as tab-separated lines. Each fragment below
    // pins the name and kind columns and, where given, the owner before them or the caption after
    // them.
    const ProgramRun run = Bench({"--home", home.Path(), "--controls"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& line :
         {std::string("window\tBtnSend1\tbutton\t"), std::string("\tEditTcpip\tedit\t"),
          std::string("\tCheckBoxTime\tcheck box\tTime"),
          std::string("\tRadioGroupCommu\tradio group\tRS232 | TCP/IP")}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("\tEdit5\tedit\t"), std::string::npos) << run.out;
}

// Reuses the window fixture under its own name for the history, monitor and splitter tests.
class HistoryTest : public WindowTest {};

// Frames sent go to the history list, newest first, and stay there after a restart;
// a double click puts one back into EditHexData.
TEST_F(HistoryTest, KeptAcrossARestartAndPutBackByADoubleClick)
{
    testsupport::SimProcess sign({});
    // COMMUTYPEIDX=1 selects TCP/IP and TCPIP points at the simulator, so each click really sends.
    Open("[PROGRAM]\nLANGUAGE=EN\n[PORT]\nCOMMUTYPEIDX=1\nTCPIP=" + sign.TcpHost() + ":" +
         std::to_string(sign.TcpPort()) + "\n");
    const char* const frames[] = {"7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ",
                                  "7E 01 01 00 00 04 4E 4F 4E 45 FF FF 7E 00 "};
    for (const char* frame : frames) {
        Find<QLineEdit>("EditHexData")->setText(frame);
        Find<QPushButton>("BtnSend1")->click();
    }
    // Sending the first frame again must not add a third entry. The list keeps one copy and moves
    // the resent frame to the top, leaving two entries with frames[0] first.
    Find<QLineEdit>("EditHexData")->setText(frames[0]);
    Find<QPushButton>("BtnSend1")->click();
    // Reopen rebuilds the window on the same home, so the list can only come from what was saved.
    Reopen();
    auto* list = Find<QListWidget>("ListHistory");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), frames[0]);
    EXPECT_EQ(list->item(1)->text().toStdString(), frames[1]);
    // EditHexData is cleared first, so the check below proves that the double click filled it.
    Find<QLineEdit>("EditHexData")->clear();
    // The signal is emitted directly in place of a real double click.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(Text("EditHexData").toStdString(), frames[1]);
}

TEST(SendHistory, KeepsTheLastFiftyNewestFirst)
{
    testsupport::TempDir home;
    shell::SendHistory history;
    // Sixty distinct frames leave the newest fifty, from "7E 59" down to "7E 10".
    for (int i = 0; i < 60; ++i) history.Add("7E " + std::to_string(i));
    // Re-adding "7E 20", which is already present, moves it to the front instead of dropping the
    // oldest. The list becomes 20, then 59 to 21, then 19 to 10: still fifty entries with "7E 10"
    // last.
    history.Add("7E 20");
    ASSERT_EQ(history.Frames().size(), shell::SendHistory::kMaxFrames);
    EXPECT_EQ(history.Frames().front(), "7E 20");
    EXPECT_EQ(history.Frames()[1], "7E 59");
    EXPECT_EQ(history.Frames().back(), "7E 10");
    // Save and Load round-trip the list in order. Loading a file that does not exist gives an
    // empty history.
    ASSERT_TRUE(history.Save(home.File("h.txt")));
    EXPECT_EQ(shell::SendHistory::Load(home.File("h.txt")).Frames(), history.Frames());
    EXPECT_TRUE(shell::SendHistory::Load(home.File("missing.txt")).Frames().empty());
}

// The monitor shows each reply's time at the end of its RECV line while Time is ticked.
TEST_F(HistoryTest, TheMonitorShowsReplyTimesWithTimeTicked)
{
    testsupport::SimProcess sign({});
    // [MONITOR] TIME=1 starts the window with Time ticked.
    Open("[PROGRAM]\nLANGUAGE=EN\n[MONITOR]\nTIME=1\n[PORT]\nCOMMUTYPEIDX=1\nTCPIP=" + sign.TcpHost() + ":" +
         std::to_string(sign.TcpPort()) + "\n");
    Find<QLineEdit>("EditHexData")->setText("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ");
    Find<QPushButton>("BtnSend1")->click();
    const std::vector<std::string> lines = MonitorLines();
    const auto reply = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("[RECV]: 7E") != std::string::npos;
    });
    ASSERT_NE(reply, lines.end()) << ::testing::PrintToString(lines);
    // The suffix " (+N.N ms)" has exactly one decimal and must close the RECV line.
    EXPECT_TRUE(std::regex_search(*reply, std::regex(R"( \(\+[0-9]+\.[0-9] ms\)$)"))) << *reply;
}

// The panel below the pages starts at its designed height, grows with the window,
// and keeps the operator's split across a restart.
TEST_F(HistoryTest, TheMonitorSplitIsKeptAcrossARestart)
{
    Open("[PROGRAM]\nLANGUAGE=EN\n");
    const auto panelHeight = [this] {
        // Pending events are processed first, so layout changes from Open or resize apply before
        // the sizes are read. value(1) is the lower panel, and it is 0 if the splitter has fewer
        // than two parts.
        QCoreApplication::processEvents();
        return Find<QSplitter>("SplitterMonitor")->sizes().value(1);
    };
    ASSERT_NE(Find<QSplitter>("SplitterMonitor"), nullptr);
    // 220 is the panel's designed starting height.
    EXPECT_EQ(panelHeight(), 220);
    form->resize(form->width(), form->height() + 200);
    EXPECT_GT(panelHeight(), 220) << "the monitor takes part of the extra height";
    auto* splitter = Find<QSplitter>("SplitterMonitor");
    splitter->setSizes({splitter->height() - 300, 300});
    // The size actually applied may differ from the requested 300, so the value read back is the
    // one expected after the restart.
    const int chosen = panelHeight();
    // setSizes does not emit splitterMoved, so the signal is emitted by hand. It carries the
    // handle's position, the splitter height minus the panel height, as a drag would report it.
    emit splitter->splitterMoved(splitter->height() - chosen, 1);
    Reopen();
    // The chosen height is stored as HEIGHT in setup.cfg and applied again when the window
    // reopens.
    EXPECT_NE(SettingsText().find("HEIGHT=" + std::to_string(chosen) + "\n"), std::string::npos)
        << SettingsText();
    EXPECT_EQ(panelHeight(), chosen);
}

}  // namespace
