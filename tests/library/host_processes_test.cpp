// Hosts in processes of their own: two hosts on one library folder, and signlink-cli
// against signs that reject or stay silent.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/dissector/tshark.h"
#include "tests/library/library_folder.h"
#include "tests/support/loopback.h"
#include "tests/support/paths.h"
#include "tests/support/resident_size.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace librarytest {
namespace {

// A virtual sign on loopback (with faults) and a library folder that sends to it.
struct Rig {
    // The virtual sign, started as a process of its own. Its TCP port is known only after start.
    testsupport::SimProcess sim;
    // The library folder whose SendFrame.cfg points at the sim's port and whose CmdSet.cfg holds
    // NONE, QVER and any extra commands.
    LibraryFolder folder;

    explicit Rig(std::vector<std::string> faults = {}, const std::string& moreCommands = "")
        : sim(testsupport::SimProcess::Options{true, "127.0.0.1:0", "", "", std::move(faults)}),
          folder(LettersCommand("NONE", "NONE") + LettersCommand("QVER", "QVER") + moreCommands,
                 TcpSettings(sim.TcpPort()))
    {
    }

    // The address the CLI is expected to name in its errors. CliSend swaps the placeholder ADDRESS
    // for it.
    std::string Address() const { return "127.0.0.1:" + std::to_string(sim.TcpPort()); }

    // signlink-cli on this folder's copy of the library, in a process of its own.
    testsupport::ProgramRun Cli(const std::vector<std::string>& args) const
    {
        // --library points the CLI at this folder's own copy, so the library looks for its files
        // beside itself.
        std::vector<std::string> all{"--library", folder.File("libsignlink.so")};
        all.insert(all.end(), args.begin(), args.end());
        // SIGNLINK_DIR is passed with no value, as RunMeasured unsets it. A set SIGNLINK_DIR would
        // otherwise win over the folder beside the library.
        return testsupport::RunProgram(testsupport::BinDir() + "/signlink-cli", all,
                                       {{"SIGNLINK_DIR", std::nullopt}});
    }
};

// A plain substring check.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LibraryHosts, ASecondHostCannotOpenAFolderAnotherHostHasOpen)
{
    Rig rig;
    // This process keeps the folder open until CloseSF below. Every CLI run in between is the
    // second host.
    rig.folder.Open();  // this test's process is the first host
    ASSERT_EQ(rig.folder.Lib().Cmd2Frame("NONE"), 0);
    ASSERT_EQ(rig.folder.Lib().Send(0, 0), 0);
    // A snapshot after a real build and send, so the comparison after the refused runs means
    // something.
    const std::string frames = rig.folder.Read("FrameInput.dat");
    const std::string replies = rig.folder.Read("FrameReturn.dat");

    // The second host builds and sends nothing: the first one's frames and replies stay.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"frame", "QVER"}, std::vector<std::string>{"send"}}) {
        // Both a build and a send are tried. Each must stop at OpenSF with the code and message
        // checked below.
        const testsupport::ProgramRun second = rig.Cli(args);
        EXPECT_EQ(second.status, 1) << second.out << second.err;
        EXPECT_TRUE(Has(second.out, "OpenSF: 1030")) << second.out;
        EXPECT_TRUE(Has(second.err, "another host has the folder open")) << second.err;
    }
    // Both files are unchanged byte for byte, so the refused host wrote nothing.
    EXPECT_EQ(rig.folder.Read("FrameInput.dat"), frames);
    EXPECT_EQ(rig.folder.Read("FrameReturn.dat"), replies);

    // Closed, the folder is free for the next host.
    ASSERT_EQ(rig.folder.Lib().CloseSF(), 0);
    // After CloseSF, a new process can open the folder and build.
    const testsupport::ProgramRun next = rig.Cli({"frame", "QVER"});
    EXPECT_EQ(next.status, 0) << next.out << next.err;
}

// One sign behaviour for a send. Output lines are matched with a trailing newline. Error parts are
// substrings, and ADDRESS stands for the sim's address, which is known only at run time.
struct SendCase {
    const char* name;
    std::vector<std::string> faults;
    int status;
    std::vector<std::string> out;  // lines the output holds
    std::vector<std::string> err;  // parts of the error text
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SendCase& c, std::ostream* out) { *out << c.name; }

class CliSend : public ::testing::TestWithParam<SendCase> {};

TEST_P(CliSend, PrintsEachFramesStatusAndFailsUnlessEveryOneIs00)
{
    const SendCase& c = GetParam();
    Rig rig(c.faults);
    // The frame is built in one process and sent from another, so send reads the built frame from
    // the folder's files.
    ASSERT_EQ(rig.Cli({"frame", "NONE"}).status, 0);
    const testsupport::ProgramRun run = rig.Cli({"send"});
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    for (const std::string& line : c.out) EXPECT_TRUE(Has(run.out, line + "\n")) << line << "\n" << run.out;
    for (std::string part : c.err) {
        if (part == "ADDRESS") part = rig.Address();
        EXPECT_TRUE(Has(run.err, part)) << part << "\n" << run.err;
    }
    // A case with no error parts demands a completely empty stderr.
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    }
}

// The lambda gives each instance the case's name, such as answers, rejects or silent.
INSTANTIATE_TEST_SUITE_P(
    Signs, CliSend,
    ::testing::Values(SendCase{"answers", {}, 0, {"Send: 0 (success)", "frame 0: status 00"}, {}},
                      SendCase{"rejects",
                               {"--fault", "status:01"},
                               1,
                               {"Send: 0 (success)", "frame 0: status 01"},
                               {"frame 0", "status 01", "ADDRESS"}},
                      SendCase{"silent",
                               {"--fault", "silent"},
                               1,
                               {"frame 0: no reply"},
                               {"frame 0", "no reply", "ADDRESS", "did not answer within about a second"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliErrors, NameTheMissingFileAndTheUnknownCommand)
{
    Rig rig;
    const testsupport::ProgramRun unknown = rig.Cli({"frame", "NOPE"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(Has(unknown.err, "no command NOPE in CmdSet.cfg")) << unknown.err;

    // BAD declares PARANUMB=2 but defines only P01, so the build fails and names P02.
    rig.folder.Write("CmdSet.cfg", "[BAD]\nPARANUMB=2\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=NONE\n");
    const testsupport::ProgramRun bad = rig.Cli({"frame", "BAD"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(Has(bad.err, "command BAD of " + rig.folder.File("CmdSet.cfg") + " cannot be built: P02"))
        << bad.err;

    // With CmdSet.cfg gone, show must name the missing path, the folder searched with its source,
    // and how to name another folder.
    std::remove(rig.folder.File("CmdSet.cfg").c_str());
    const testsupport::ProgramRun missing = rig.Cli({"show"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Has(missing.err, rig.folder.File("CmdSet.cfg") + " is missing")) << missing.err;
    // The folder it looked in, and the way to name another.
    const std::string folder = std::filesystem::path(rig.folder.File("CmdSet.cfg")).parent_path().string();
    EXPECT_TRUE(Has(missing.err, "the library looked for its files in " + folder + " (beside the library)"))
        << missing.err;
    EXPECT_TRUE(Has(missing.err, "set SIGNLINK_DIR to a folder that holds CmdSet.cfg and SendFrame.cfg"))
        << missing.err;
}

// Only this run's replies are shown: with the sign down after a good run, neither
// send nor reply shows the earlier status.
TEST(CliStaleResults, ARunWithTheSignDownShowsNoStatusOfTheRunBefore)
{
    Rig rig;
    ASSERT_EQ(rig.Cli({"frame", "NONE"}).status, 0);
    ASSERT_EQ(rig.Cli({"send"}).status, 0);
    // A loopback port nothing listens on. 0 means none was found, which is asserted against.
    const std::uint16_t closed = testsupport::ClosedLoopbackPort();
    ASSERT_NE(closed, 0);
    // SendFrame.cfg now points at the closed port, while the frame built earlier stays in the
    // folder.
    rig.folder.Write("SendFrame.cfg", TcpSettings(closed));

    const testsupport::ProgramRun send = rig.Cli({"send"});
    EXPECT_EQ(send.status, 1);
    // The send fails before any exchange, so no frame line may appear, though the good run before
    // it had one.
    EXPECT_TRUE(Has(send.out, "Send: -10 (")) << send.out;
    EXPECT_FALSE(Has(send.out, "frame 0")) << send.out;
    EXPECT_TRUE(Has(send.err, "127.0.0.1:" + std::to_string(closed))) << send.err;
    EXPECT_TRUE(Has(send.err, "is the sign (or signsim) running")) << send.err;
    EXPECT_TRUE(Has(send.err, "signsim --tcp 127.0.0.1:" + std::to_string(closed))) << send.err;

    const testsupport::ProgramRun reply = rig.Cli({"reply", "0"});
    EXPECT_EQ(reply.status, 1);
    // The reply reports this run's totals (0 of 1), not the earlier run's success.
    EXPECT_TRUE(Has(reply.out, "FramesSuccess=0 Frames=1\n")) << reply.out;
    EXPECT_TRUE(Has(reply.err, "frame 0 got no reply in the last run")) << reply.err;
}

// The library's result says only that the port did not open; the user also reads
// the system's reason, here that the device does not exist.
TEST(CliSerial, ASerialPortThatWillNotOpenIsNamedWithTheSystemsReason)
{
    Rig rig;
    ASSERT_EQ(rig.Cli({"frame", "NONE"}).status, 0);
    // A path inside the folder that does not exist. Opening it fails with the system's
    // no-such-file reason, which the error must carry next to COM1.
    const std::string device = rig.folder.File("no-such-port");
    rig.folder.Write("SendFrame.cfg", SerialSettings(device));

    const testsupport::ProgramRun send = rig.Cli({"send"});
    EXPECT_EQ(send.status, 1);
    EXPECT_TRUE(Has(send.err, "COM1 (" + device +
                                  ") failed: the serial port cannot be opened: No such file or directory"))
        << send.err;
}

TEST(CliReply, AFrameTheRunDidNotHaveIsNamedAndFails)
{
    Rig rig;
    ASSERT_EQ(rig.Cli({"frame", "NONE"}).status, 0);
    ASSERT_EQ(rig.Cli({"send"}).status, 0);
    const testsupport::ProgramRun good = rig.Cli({"reply", "0"});
    EXPECT_EQ(good.status, 0) << good.err;
    // A good reply to frame 0 is printed as its length and its bytes in hex.
    EXPECT_TRUE(Has(good.out, "length=9\ndata=FE FE 00 05 4E 4F 4E 45 00 \n")) << good.out;
    // The run had only frame 0. So 1, 3 and -1 each fail after printing the totals, with no data
    // line.
    for (const char* frame : {"1", "3", "-1"}) {
        const testsupport::ProgramRun run = rig.Cli({"reply", frame});
        EXPECT_EQ(run.status, 1) << frame;
        EXPECT_TRUE(Has(run.out, "SF_GetReturnValue: FramesSuccess=1 Frames=1\n")) << run.out;
        EXPECT_FALSE(Has(run.out, "data=")) << run.out;
        EXPECT_TRUE(
            Has(run.err, std::string("the last run had no frame ") + frame + " (its frames are 0 to 0)"))
            << run.err;
    }
}

TEST(CliSettings, AnImpossibleBroadcastAddressIsRefusedAndNothingWritten)
{
    // Status 1 cases reach the library, which refuses with SF_SetBroadcastIp's code. Status 2
    // cases are text that is not four plain decimal fields: a missing or extra field, a letter, a
    // sign, an empty field, leading zeros or a leading space.
    struct Case {
        const char* address;
        int status;
        const char* says;
    };
    Rig rig;
    ASSERT_EQ(rig.Cli({"show"}).status, 0);  // OpenSF writes its contact address once
    const std::string before = rig.folder.Read("SendFrame.cfg");
    for (const Case& c :
         {Case{"999.1.1.1", 1, "must lie in 0 to 255"}, Case{"1.1.1.256", 1, "must lie in 0 to 255"},
          Case{"1.2.3", 2, "not a dotted address"}, Case{"1.2.3.4.5", 2, "not a dotted address"},
          Case{"1.2.3.x", 2, "not a dotted address"}, Case{"-1.2.3.4", 2, "not a dotted address"},
          Case{"+1.2.3.4", 2, "not a dotted address"}, Case{"1.2..4", 2, "not a dotted address"},
          Case{"0001.2.3.4", 2, "not a dotted address"}, Case{" 1.2.3.4", 2, "not a dotted address"}}) {
        const testsupport::ProgramRun run = rig.Cli({"set-ip", c.address});
        EXPECT_EQ(run.status, c.status) << c.address << "\n" << run.out << run.err;
        EXPECT_TRUE(Has(run.err, c.says)) << c.address << "\n" << run.err;
        if (c.status == 1) {
            EXPECT_TRUE(Has(run.out, "SF_SetBroadcastIp: 1012 (")) << run.out;
        }
        // Every refusal, whichever status, leaves SendFrame.cfg exactly as the baseline.
        EXPECT_EQ(rig.folder.Read("SendFrame.cfg"), before) << c.address;
    }
    const testsupport::ProgramRun good = rig.Cli({"set-ip", "127.0.0.9"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_TRUE(Has(rig.folder.Read("SendFrame.cfg"), "BroadCastId=127.0.0.9\n"));
}

// VAR has four parameters: a 4-byte STR, a 2-byte HEX, a 2-byte INT and a STR with byte count 0.
const char* const kVariableCommand =
    "[VAR]\nPARANUMB=4\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=VRAM\nP02_TYPE=HEX\nP02_BYTE=2\nP02_VALU=00 03\n"
    "P03_TYPE=INT\nP03_BYTE=2\nP03_VALU=00 05\nP04_TYPE=STR\nP04_BYTE=0\nP04_VALU=Hello\n";

TEST(CliCmdSet, ParametersAreRefusedWithTheirReason)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    Rig rig({}, kVariableCommand);
    // The baseline that every refused case below must leave untouched.
    const std::string before = rig.folder.Read("CmdSet.cfg");
    // "5" gives one byte for a 2-byte HEX, and "" gives none. In "smile " plus the emoji, the
    // first six characters are six bytes, so the emoji is character 7 at byte offset 6. It has no
    // GBK code, so the value is refused.
    for (const Case& c : {
             Case{{"cmdset", "VAR", "9", "x"},
                  1,
                  "command VAR has 4 parameters (PARANUMB=4): there is no parameter 9"},
             Case{{"cmdset", "NONE", "2", "x"},
                  1,
                  "command NONE has 1 parameter (PARANUMB=1): there is no parameter 2"},
             Case{{"cmdset", "VAR", "2", "5"},
                  1,
                  "parameter 2 of VAR (P02) is HEX of 2 bytes, and '5' gives 1 byte"},
             Case{{"cmdset", "VAR", "2", ""}, 1, "is HEX of 2 bytes, and '' gives 0 bytes"},
             Case{{"cmdset", "VAR", "4", "smile \xF0\x9F\x98\x80"},
                  1,
                  "the value: the character \"\xF0\x9F\x98\x80\" (U+1F600) at character 7 (byte 6) has no "
                  "GBK code"},
             Case{{"frame", "NOPE"}, 1, "no command NOPE in CmdSet.cfg"},
         }) {
        const testsupport::ProgramRun run = rig.Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[2] << "\n" << run.out << run.err;
        EXPECT_TRUE(Has(run.err, c.says)) << c.says << "\n" << run.err;
        EXPECT_EQ(rig.folder.Read("CmdSet.cfg"), before);
    }
    // Padding a number is no fault: INT keeps its meaning; a whole HEX value is taken.
    EXPECT_EQ(rig.Cli({"cmdset", "VAR", "3", "7"}).status, 0);
    EXPECT_EQ(rig.Cli({"cmdset", "VAR", "2", "01 02"}).status, 0);
    EXPECT_TRUE(
        Has(rig.folder.Read("CmdSet.cfg"), "P02_VALU=01 02 \nP03_TYPE=INT\nP03_BYTE=2\nP03_VALU=00 07 \n"))
        << rig.folder.Read("CmdSet.cfg");
}

TEST(CliCmdSet, TextGoesToTheSignInGbk)
{
    Rig rig(
        {},
        "[VR]\nPARANUMB=4\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=VRAM\nP02_TYPE=HEX\nP02_BYTE=1\nP02_VALU=03\n"
        "P03_TYPE=HEX\nP03_BYTE=1\nP03_VALU=04\nP04_TYPE=STR\nP04_BYTE=0\nP04_VALU=x\n");
    // UTF-8 text is stored in CmdSet.cfg as quoted GBK bytes. The built frame carries the same
    // bytes after the other parameters.
    ASSERT_EQ(rig.Cli({"cmdset", "VR", "4", "\xE4\xBD\xA0\xE5\xA5\xBD"}).status, 0);  // 你好
    EXPECT_TRUE(Has(rig.folder.Read("CmdSet.cfg"), "P04_VALU=\"\xC4\xE3\xBA\xC3\"\n"));
    ASSERT_EQ(rig.Cli({"frame", "VR"}).status, 0);
    EXPECT_TRUE(Has(rig.folder.Read("FrameInput.dat"), "_DATA=56 52 41 4D 03 04 C4 E3 BA C3 \n"))
        << rig.folder.Read("FrameInput.dat");
    const testsupport::ProgramRun send = rig.Cli({"send"});
    EXPECT_EQ(send.status, 0) << send.out << send.err;
}

TEST(CliCmdSet, AFilePathKeepsTheSystemsEncoding)
{
    Rig rig({},
            "[PAGE]\nPARANUMB=2\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=MWRD\nP02_TYPE=FILE\nP02_BYTE=16\n"
            "P02_VALU=none\n");
    // A FILE parameter keeps the path's bytes unchanged in CmdSet.cfg. The frame carries the
    // file's three bytes after the command letters.
    const std::string file = rig.folder.File("\xE5\xAD\x97.bin");  // 字.bin
    testsupport::WriteTextFile(file, "ABC");
    ASSERT_EQ(rig.Cli({"cmdset", "PAGE", "2", file}).status, 0);
    EXPECT_TRUE(Has(rig.folder.Read("CmdSet.cfg"), "P02_VALU=" + file + "\n"));
    const testsupport::ProgramRun frame = rig.Cli({"frame", "PAGE"});
    EXPECT_EQ(frame.status, 0) << frame.out << frame.err;
    EXPECT_TRUE(Has(rig.folder.Read("FrameInput.dat"), "_DATA=4D 57 52 44 41 42 43 \n"));
}

// signlink-cli to its end with its output dropped; its exit status and its own
// peak resident size in KB.
std::pair<int, long> RunMeasured(const std::vector<std::string>& args)
{
    // Uses fork and exec instead of RunProgram so wait4 can return this child's own resource
    // usage.
    const std::string cli = testsupport::BinDir() + "/signlink-cli";
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("SIGNLINK_DIR");
        // Output is dropped. 126 means the redirect failed, and 127 below means exec failed.
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
        std::vector<std::string> all{cli};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(cli.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // On Linux, ru_maxrss is the child's peak resident size in kilobytes.
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// SIGNLINK_CAPTURE: every exchange of signlink-cli's run in a pcapng file that tshark
// reads with the project's dissector, on an interface named after the link.
TEST(CliCapture, EveryFrameOfARunIsCapturedWithItsDirection)
{
    testsupport::TempDir dir;
    struct Link {
        const char* name;
        bool tcp;
    };
    // The same check runs once over TCP and once over a pty standing in for a serial port.
    for (const Link link : {Link{"tcp", true}, Link{"serial", false}}) {
        SCOPED_TRACE(link.name);
        // For the serial link, the sim is given a pty path in the temporary folder. The TCP
        // address is still passed.
        testsupport::SimProcess sim(testsupport::SimProcess::Options{
            link.tcp, "127.0.0.1:0", link.tcp ? "" : dir.File("pty"), "", {}});
        LibraryFolder folder(LettersCommand("NONE", "NONE") + LettersCommand("QVER", "QVER"),
                             link.tcp ? TcpSettings(sim.TcpPort()) : SerialSettings(sim.PtyPath()));
        const std::string capture = dir.File(std::string(link.name) + ".pcapng");
        auto cli = [&](const std::vector<std::string>& args) {
            std::vector<std::string> all{"--library", folder.File("libsignlink.so")};
            all.insert(all.end(), args.begin(), args.end());
            return testsupport::RunProgram(testsupport::BinDir() + "/signlink-cli", all,
                                           {{"SIGNLINK_DIR", std::nullopt}, {"SIGNLINK_CAPTURE", capture}});
        };
        // A frame built alone opens no link, so no capture file may exist yet.
        ASSERT_EQ(cli({"frame", "NONE"}).status, 0);
        // Building frames opens no link: nothing is captured, no file is made.
        EXPECT_FALSE(std::filesystem::exists(capture));
        // Each command is built and then sent in separate processes, and each send must succeed
        // with an empty stderr.
        for (const char* command : {"NONE", "QVER"}) {
            ASSERT_EQ(cli({"frame", command}).status, 0);
            const testsupport::ProgramRun sent = cli({"send"});
            ASSERT_EQ(sent.status, 0) << sent.out << sent.err;
            EXPECT_EQ(sent.err, "");
        }

        // The capture was written in any case. Only reading it back needs tshark.
        if (testsupport::TsharkPath().empty())
            GTEST_SKIP() << "tshark is not installed: the capture is not read";
        const auto rows = testsupport::TsharkFields(capture, {"frame.interface_name", "signframe.command",
                                                              "signframe.direction", "signframe.check_ok"});
        // Each signlink-cli is a process of its own, so the second run's capture
        // replaced the first: its request and the reply.
        const std::string name =
            link.tcp ? "127.0.0.1:" + std::to_string(sim.TcpPort()) : "COM1 " + sim.PtyPath() + " 9600";
        const std::vector<std::vector<std::string>> expected = {{name, "QVER", "request", "1"},
                                                                {name, "QVER", "reply", "1"}};
        EXPECT_EQ(rows, expected);
    }
}

TEST(CliCapture, ACaptureThatCannotBeWrittenIsReportedOnceAndTheSendGoesOn)
{
    Rig rig;
    ASSERT_EQ(rig.Cli({"frame", "NONE"}).status, 0);
    testsupport::TempDir dir;
    // Its folder does not exist, so the capture cannot be created. The send must still succeed,
    // with exactly one line on stderr naming the capture.
    const std::string capture = dir.File("no-such-folder/run.pcapng");
    const testsupport::ProgramRun run = testsupport::RunProgram(
        testsupport::BinDir() + "/signlink-cli", {"--library", rig.folder.File("libsignlink.so"), "send"},
        {{"SIGNLINK_DIR", std::nullopt}, {"SIGNLINK_CAPTURE", capture}});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "frame 0: status 00\n")) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(Has(run.err, "libsignlink: cannot write the capture " + capture)) << run.err;
}

TEST(LibraryLargeFiles, ACallOnALargeCommandFileCostsLessThanFourTimesTheFile)
{
    // No sim runs, and only frame and cmdset are used. Neither opens a link.
    LibraryFolder folder("", TcpSettings(2015));
    std::string text;
    char name[32];
    // Filler commands CMD000000, CMD000001 and so on are added until the text reaches 20 MiB. LAST
    // comes after all of them, so looking it up reads past every filler block.
    for (int k = 0; text.size() < 20u * 1024 * 1024; ++k) {
        std::snprintf(name, sizeof name, "CMD%06d", k);
        text += "[" + std::string(name) + "]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=NONE\n";
    }
    const std::string tail = "[LAST]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=QVER\n";
    folder.Write("CmdSet.cfg", text + tail);
    // Rounded down to whole kilobytes, the unit of ru_maxrss.
    const long fileKb = static_cast<long>((text.size() + tail.size()) / 1024);
    const std::string library = folder.File("libsignlink.so");

    const auto [built, builtKb] = RunMeasured({"--library", library, "frame", "LAST"});
    EXPECT_EQ(built, 0);
    EXPECT_NE(folder.Read("FrameInput.dat").find("_DATA=51 56 45 52 "), std::string::npos);  // QVER
    // Setting LAST's parameter rewrites only its block, with the value quoted. The filler text
    // must come back unchanged.
    const auto [set, setKb] = RunMeasured({"--library", library, "cmdset", "LAST", "1", "NONE"});
    EXPECT_EQ(set, 0);
    EXPECT_EQ(folder.Read("CmdSet.cfg"),
              text + "[LAST]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=\"NONE\"\n");
    // The memory bound is asserted only where kResidentSizeMeansKept holds.
    if (testsupport::kResidentSizeMeansKept) {
        EXPECT_LT(builtKb, 4 * fileKb);
        EXPECT_LT(setKb, 4 * fileKb);
    }
}

}  // namespace
}  // namespace librarytest
