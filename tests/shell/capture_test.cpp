/*
 * Compares two views of the frames a signbench run exchanges. One is the monitor's SEND and RECV
 * hex lines. The other is the capture file read back through tshark's dissector fields. Both views
 * are reduced to rows of command and direction, in order, so the two lists can be compared
 * directly. The first test captures through --capture over both a TCP link and a pseudo-terminal
 * serial link. The second drives the monitor's Capture box, including a file that cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/dissector/tshark.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

// The bench's pcapng captures (--capture and the monitor's "Capture" box), read back
// by tshark with the project's dissector and held against the monitor's lines.
namespace {

using testsupport::ProgramRun;

// Three frames: a probe, the version query and a clock read.
const std::string kFrames =
    "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \nclick BtnSend1\n"
    "set EditHexData 7E 01 FE FE 00 04 51 56 45 52 FF FF 7E 00 \nclick BtnSend1\n"
    "set EditHexData 7E 01 FE FE 00 04 54 49 4D 45 FF FF 7E 00 \nclick BtnSend1\n";

// The defaulted == lets vectors of rows be compared with EXPECT_EQ. PrintTo below makes failed
// comparisons print rows as command and direction.
struct Row {
    std::string command;
    std::string direction;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.command << " " << row.direction; }

// The frames of the monitor's SEND and RECV hex lines: the command's four letters
// (bytes 6 to 9) and which way the frame went.
std::vector<Row> MonitorFrames(const std::string& out)
{
    std::vector<Row> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        for (const auto& [tag, direction] :
             {std::pair{"[SEND]: ", "request"}, std::pair{"[RECV]: ", "reply"}}) {
            const std::size_t at = line.find(tag);
            // Both tags are eight characters long, so at + 8 is where the hex starts. Lines whose
            // hex does not start with "7E 01" are skipped.
            if (at == std::string::npos || line.compare(at + 8, 5, "7E 01") != 0) continue;
            std::istringstream bytes(line.substr(at + 8));
            std::vector<int> values;
            std::string pair;
            while (bytes >> pair) values.push_back(std::stoi(pair, nullptr, 16));
            // Frames with fewer than ten bytes have no bytes 6 to 9 and give no row.
            if (values.size() < 10) continue;
            rows.push_back(
                {std::string{char(values[6]), char(values[7]), char(values[8]), char(values[9])}, direction});
        }
    }
    return rows;
}

// Each tshark row holds the interface name, command and direction, in the order requested. Every
// frame's interface must equal interfaceName, and the other two fields become the row.
std::vector<Row> CaptureFrames(const std::string& capture, const std::string& interfaceName)
{
    std::vector<Row> rows;
    for (const auto& fields : testsupport::TsharkFields(
             capture, {"frame.interface_name", "signframe.command", "signframe.direction"})) {
        EXPECT_EQ(fields[0], interfaceName);
        rows.push_back({fields[1], fields[2]});
    }
    return rows;
}

TEST(BenchCapture, ABatchRunsFramesAreCapturedAsTheMonitorShowsThem)
{
    // The run is made twice. Over TCP the interface name is host:port, known before the run. Over
    // the pty the name is read from the capture afterwards.
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "pty" : "tcp");
        testsupport::TempDir home;
        testsupport::SimProcess::Options options;
        options.tcp = !serial;
        // For serial, the simulated sign links its pty inside home, and setup.cfg maps COM1 to
        // that path so the script can choose COM1.
        if (serial) options.ptyLink = home.File("sign-pty");
        testsupport::SimProcess sign(options);
        std::string link;
        std::string interfaceName;
        if (serial) {
            testsupport::WriteTextFile(home.File("setup.cfg"),
                                       "[PORT]\nCOM=0\n[SERIALPORTS]\nCOM1=" + sign.PtyPath() + "\n");
            link = "choose RadioGroupCommu RS232\nchoose CBComPort1 COM1\n";
        } else {
            link = UseTcpSign(sign);
            interfaceName = sign.TcpHost() + ":" + std::to_string(sign.TcpPort());
        }
        testsupport::WriteTextFile(home.File("s.txt"), link + kFrames);
        const std::string capture = home.File("bench.pcapng");
        const ProgramRun run = testsupport::RunProgram(
            testsupport::BinDir() + "/signbench",
            {"--home", home.Path(), "--batch", home.File("s.txt"), "--capture", capture});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::vector<Row> shown = MonitorFrames(run.out);
        // Three frames sent, each answered, give six monitor rows.
        ASSERT_EQ(shown.size(), 6u) << run.out;

        // The monitor check above runs even without tshark. Only reading the capture is skipped.
        if (testsupport::TsharkPath().empty())
            GTEST_SKIP() << "tshark is not installed: the capture is not read";
        if (serial) {
            // The serial interface names the port, its device and the rate the bench chose.
            const auto names = testsupport::TsharkFields(capture, {"frame.interface_name"});
            ASSERT_FALSE(names.empty());
            interfaceName = names[0][0];
            // rfind with position 0 is a prefix test: the name must start with "COM1 ", the pty
            // path and a space, with the rate after that.
            EXPECT_EQ(interfaceName.rfind("COM1 " + sign.PtyPath() + " ", 0), 0u) << interfaceName;
        }
        EXPECT_EQ(CaptureFrames(capture, interfaceName), shown) << run.out;
    }
}

TEST(BenchCapture, TheMonitorsBoxAsksForTheFileAndIsUntickedWhenItCannotBeWritten)
{
    testsupport::SimProcess sign({});
    testsupport::TempDir home;
    const std::string capture = home.File("box.pcapng");
    // The probe is sent once with the box ticked and once with it unticked. So the capture must
    // hold only the first request and its reply.
    const std::string probe = "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \nclick BtnSend1\n";
    // Ticking the box with /dev/full as the file must leave it unticked, and /dev/full must appear
    // in the output, as the checks below require.
    testsupport::WriteTextFile(home.File("s.txt"), UseTcpSign(sign) + "file " + capture +
                                                       "\ntick CheckBoxCapture\n" + probe +
                                                       "untick CheckBoxCapture\n" + probe +
                                                       "file /dev/full\ntick CheckBoxCapture\n"
                                                       "show CheckBoxCapture\n");
    const ProgramRun run = RunBatch(home.Path(), home.File("s.txt"));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("CheckBoxCapture=0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/dev/full"), std::string::npos) << run.out;

    if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed: the capture is not read";
    // Only the exchange made while the box was ticked.
    const std::string name = sign.TcpHost() + ":" + std::to_string(sign.TcpPort());
    EXPECT_EQ(CaptureFrames(capture, name), (std::vector<Row>{{"NONE", "request"}, {"NONE", "reply"}}));
}

}  // namespace
