// Hosts in processes of their own: two hosts on one library folder, and signlink-cli
// against signs that reject or stay silent.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace librarytest
