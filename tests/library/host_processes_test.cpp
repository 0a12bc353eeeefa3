// Hosts in processes of their own: two hosts on one library folder, and signlink-cli
// against signs that reject or stay silent.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/library/library_folder.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace librarytest {
namespace {

// A virtual sign on loopback (with faults) and a library folder that sends to it.
struct Rig {
    testsupport::SimProcess sim;
    LibraryFolder folder;

    explicit Rig(std::vector<std::string> faults = {})
        : sim(testsupport::SimProcess::Options{true, "127.0.0.1:0", "", "", std::move(faults)}),
          folder(LettersCommand("NONE", "NONE") + LettersCommand("QVER", "QVER"), TcpSettings(sim.TcpPort()))
    {
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(sim.TcpPort()); }

    // signlink-cli on this folder's copy of the library, in a process of its own.
    testsupport::ProgramRun Cli(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all{"--library", folder.File("libsignlink.so")};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProgram(testsupport::BinDir() + "/signlink-cli", all,
                                       {{"SIGNLINK_DIR", std::nullopt}});
    }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LibraryHosts, ASecondHostCannotOpenAFolderAnotherHostHasOpen)
{
    Rig rig;
    rig.folder.Open();  // this test's process is the first host
    ASSERT_EQ(rig.folder.Lib().Cmd2Frame("NONE"), 0);
    ASSERT_EQ(rig.folder.Lib().Send(0, 0), 0);
    const std::string frames = rig.folder.Read("FrameInput.dat");
    const std::string replies = rig.folder.Read("FrameReturn.dat");

    // The second host builds and sends nothing: the first one's frames and replies stay.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"frame", "QVER"}, std::vector<std::string>{"send"}}) {
        const testsupport::ProgramRun second = rig.Cli(args);
        EXPECT_EQ(second.status, 1) << second.out << second.err;
        EXPECT_TRUE(Has(second.out, "OpenSF: 1030")) << second.out;
        EXPECT_TRUE(Has(second.err, "another host has the folder open")) << second.err;
    }
    EXPECT_EQ(rig.folder.Read("FrameInput.dat"), frames);
    EXPECT_EQ(rig.folder.Read("FrameReturn.dat"), replies);

    // Closed, the folder is free for the next host.
    ASSERT_EQ(rig.folder.Lib().CloseSF(), 0);
    const testsupport::ProgramRun next = rig.Cli({"frame", "QVER"});
    EXPECT_EQ(next.status, 0) << next.out << next.err;
}

struct SendCase {
    const char* name;
    std::vector<std::string> faults;
    int status;
    std::vector<std::string> out;  // lines the output holds
    std::vector<std::string> err;  // parts of the error text
};

void PrintTo(const SendCase& c, std::ostream* out) { *out << c.name; }

class CliSend : public ::testing::TestWithParam<SendCase> {};

TEST_P(CliSend, PrintsEachFramesStatusAndFailsUnlessEveryOneIs00)
{
    const SendCase& c = GetParam();
    Rig rig(c.faults);
    ASSERT_EQ(rig.Cli({"frame", "NONE"}).status, 0);
    const testsupport::ProgramRun run = rig.Cli({"send"});
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    for (const std::string& line : c.out) EXPECT_TRUE(Has(run.out, line + "\n")) << line << "\n" << run.out;
    for (std::string part : c.err) {
        if (part == "ADDRESS") part = rig.Address();
        EXPECT_TRUE(Has(run.err, part)) << part << "\n" << run.err;
    }
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signs, CliSend,
    ::testing::Values(
        SendCase{"answers", {}, 0, {"Send: 0 (success)", "frame 0: status 00"}, {}},
        SendCase{"rejects",
                 {"--fault", "status:01"},
                 1,
                 {"Send: 0 (success)", "frame 0: status 01"},
                 {"frame 0", "status 01", "ADDRESS"}},
        SendCase{
            "silent", {"--fault", "silent"}, 1, {"frame 0: no reply"}, {"frame 0", "no reply", "ADDRESS"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliErrors, NameTheMissingFileAndTheUnknownCommand)
{
    Rig rig;
    const testsupport::ProgramRun unknown = rig.Cli({"frame", "NOPE"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(Has(unknown.err, "no command NOPE in CmdSet.cfg")) << unknown.err;

    std::remove(rig.folder.File("CmdSet.cfg").c_str());
    const testsupport::ProgramRun missing = rig.Cli({"show"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Has(missing.err, rig.folder.File("CmdSet.cfg") + " is missing")) << missing.err;
}

// Under AddressSanitizer the resident size holds its shadow memory and quarantine,
// so it says nothing about what the library reads into memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeMeansUsed = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSizeMeansUsed = false;
#else
constexpr bool kResidentSizeMeansUsed = true;
#endif
#else
constexpr bool kResidentSizeMeansUsed = true;
#endif

// signlink-cli to its end with its output dropped; its exit status and its own
// peak resident size in KB.
std::pair<int, long> RunMeasured(const std::vector<std::string>& args)
{
    const std::string cli = testsupport::BinDir() + "/signlink-cli";
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("SIGNLINK_DIR");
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
    wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST(LibraryLargeFiles, ACallOnALargeCommandFileCostsLessThanFourTimesTheFile)
{
    LibraryFolder folder("", TcpSettings(2015));
    std::string text;
    char name[32];
    for (int k = 0; text.size() < 20u * 1024 * 1024; ++k) {
        std::snprintf(name, sizeof name, "CMD%06d", k);
        text += "[" + std::string(name) + "]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=NONE\n";
    }
    const std::string tail = "[LAST]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=QVER\n";
    folder.Write("CmdSet.cfg", text + tail);
    const long fileKb = static_cast<long>((text.size() + tail.size()) / 1024);
    const std::string library = folder.File("libsignlink.so");

    const auto [built, builtKb] = RunMeasured({"--library", library, "frame", "LAST"});
    EXPECT_EQ(built, 0);
    EXPECT_NE(folder.Read("FrameInput.dat").find("_DATA=51 56 45 52 "), std::string::npos);  // QVER
    const auto [set, setKb] = RunMeasured({"--library", library, "cmdset", "LAST", "1", "NONE"});
    EXPECT_EQ(set, 0);
    EXPECT_EQ(folder.Read("CmdSet.cfg"),
              text + "[LAST]\nPARANUMB=1\nP01_TYPE=STR\nP01_BYTE=4\nP01_VALU=\"NONE\"\n");
    if (kResidentSizeMeansUsed) {
        EXPECT_LT(builtKb, 4 * fileKb);
        EXPECT_LT(setKb, 4 * fileKb);
    }
}

}  // namespace
}  // namespace librarytest
