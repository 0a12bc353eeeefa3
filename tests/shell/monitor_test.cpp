/*
 * Checks the monitor pane of the window and the files saved from it. Each MonitorLog call adds a
 * tagged line, plus a separator line when its last argument is true. CheckBoxTime, stored under
 * MONITOR TIME, prefixes the shown lines with the time of day but leaves the printed batch output
 * unchanged. Saving takes its file name from an answer queued in the session, writes the text as
 * UTF-8, and refuses to replace a FIFO, as does the JUnit report of a batch run.
 */
#include <sys/stat.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <filesystem>

#include "tests/shell/window_fixture.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

using testsupport::kSeparator;

namespace {

class MonitorTest : public WindowTest {
protected:
    // Clicks the box only when its state differs from the one asked for, so calling with the
    // present state changes nothing. The click is also what stores the setting.
    void Tick(bool on)
    {
        auto* time = Find<QCheckBox>("CheckBoxTime");
        ASSERT_NE(time, nullptr);
        if (time->isChecked() != on) time->click();
        ASSERT_EQ(time->isChecked(), on);
    }
    void Save() { Find<QPushButton>("BtnSaveMonitor")->click(); }
};

TEST_F(MonitorTest, WithTimeOffEveryLineIsAsBefore)
{
    Open(std::string("[PORT]\nCOM=0\n"));
    // Time stamps are off when the settings do not set them.
    EXPECT_EQ(Text("CheckBoxTime"), "0");
    form->MonitorLog("PORT", "COM1", true);
    EXPECT_EQ(MonitorLines(), (std::vector<std::string>{"[PORT]: COM1", kSeparator}));
}

TEST_F(MonitorTest, TimeStampsEachShownLineButNeverTheBatchOutputAndIsKept)
{
    Open(std::string("[PORT]\nCOM=0\n"));
    Tick(true);
    EXPECT_EQ(Settings().ReadInt("MONITOR", "TIME", -1), 1);

    // The times taken before and after the call bound the stamp.
    const QTime before = QTime::currentTime();
    form->MonitorLog("SEND", "7E 01", true);
    const QTime after = QTime::currentTime();
    const auto lines = MonitorLines();
    ASSERT_EQ(lines.size(), 2u);
    // A stamp is hh:mm:ss.zzz followed by one space, then the line exactly as it would be without
    // a stamp.
    const QRegularExpression stamped(R"(^(\d\d:\d\d:\d\d\.\d\d\d) (.*)$)");
    const std::vector<std::string> rest{"[SEND]: 7E 01", kSeparator};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto match = stamped.match(QString::fromStdString(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i];
        EXPECT_EQ(match.captured(2).toStdString(), rest[i]);
        const QTime at = QTime::fromString(match.captured(1), "hh:mm:ss.zzz");
        // Across midnight the order of the times turns over; any order is fine then.
        if (before <= after) {
            EXPECT_TRUE(at >= before && at <= after) << lines[i];
        }
    }
    // printed holds the batch output, and its last two lines carry no stamp.
    EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()), rest);

    Reopen();
    EXPECT_EQ(Text("CheckBoxTime"), "1");
    Tick(false);
    EXPECT_EQ(Settings().ReadInt("MONITOR", "TIME", -1), 0);
    form->MonitorLog("RECV", "7E 00", false);
    // With time switched off again after reopening, the line carries no stamp.
    EXPECT_EQ(MonitorLines(), (std::vector<std::string>{"[RECV]: 7E 00"}));
}

TEST_F(MonitorTest, SaveWritesTheMonitorTextAsUtf8ToTheChosenFile)
{
    Open(std::string("[PORT]\nCOM=0\n"));
    form->MonitorLog("SEND", "显示 Hello", true);
    const std::string path = home.File("monitor.txt");
    // The queued answer is taken as the chosen file by the next save.
    session.fileAnswers.push_back(path);
    Save();
    EXPECT_EQ(testsupport::ReadTextFile(path), "[SEND]: 显示 Hello\n" + kSeparator + "\n");

    // Cancelled: nothing is written; a file that cannot be written is reported.
    std::filesystem::remove(path);
    // With no answer queued, the save counts as cancelled.
    Save();
    EXPECT_FALSE(std::filesystem::exists(path));
    session.fileAnswers.push_back(home.File("no-such-folder/monitor.txt"));
    Save();
    // A missing folder is reported through the box, ending with the system's error text.
    EXPECT_EQ(printed.back(), "[BOX] Cannot write " + home.File("no-such-folder/monitor.txt") +
                                  ": no file can be made beside it: No such file or directory");
}

// A name that stands for a FIFO (or a device) is never replaced by a regular file:
// the box says why and the FIFO stays.
TEST_F(MonitorTest, SaveNeverReplacesAFifo)
{
    Open(std::string("[PORT]\nCOM=0\n"));
    form->MonitorLog("SEND", "Hello", true);
    const std::string fifo = home.File("monitor.fifo");
    // Mode 0600 lets only the owner read and write the FIFO.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    session.fileAnswers.push_back(fifo);
    Save();
    EXPECT_EQ(printed.back(),
              "[BOX] Cannot write " + fifo + ": it is a FIFO, not a regular file: nothing was written");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The same for the report of a regression run: --junit on a FIFO writes nothing and
// says so, and the run ends with status 1.
TEST(SavedFiles, TheJunitReportNeverReplacesAFifo)
{
    testsupport::TempDir home;
    testsupport::WriteTextFile(home.File("script.txt"), "show Hide\n");
    const std::string fifo = home.File("report.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // signbench runs as a separate process, with its report pointed at the FIFO.
    const testsupport::ProgramRun run =
        testsupport::RunProgram(testsupport::BinDir() + "/signbench",
                                {"--home", home.Path(), "--batch", home.File("script.txt"), "--junit", fifo});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("cannot write the report " + fifo +
                           ": it is a FIFO, not a regular file: nothing was written\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
