/*
 * Runs each built program as a child process with the display variables removed and checks how it
 * handles its command line. --help must print a usage line on standard output and exit 0,
 * --version must print the name and the project version, and an unknown option or bad value must
 * exit 2 and be named on standard error. signbench and bench-images are tested only in builds with
 * SIGN_WITH_BENCH. The last test copies the library into a temporary folder next to its settings
 * files. It then checks that help, version and wrong commands leave those files alone, while a
 * real command changes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::RunProgram;

// Programs are run from the test build's binary folder, not from PATH.
std::string Bin(const std::string& name) { return testsupport::BinDir() + "/" + name; }

struct Program {
    std::string name;
    bool hasVersion;
};

std::vector<Program> Programs()
{
    // hasVersion is false for the bench-* tools, so the version test skips them. All of them still
    // get the help and misspelt-option tests.
    std::vector<Program> programs{{"signsim", true},      {"signlink-cli", true},   {"signfleet", true},
                                  {"bench-links", false}, {"bench-library", false}, {"bench-fonts", false},
                                  {"bench-fleet", false}};
#ifdef SIGN_WITH_BENCH
    programs.push_back({"signbench", true});
    programs.push_back({"bench-images", false});
#endif
    return programs;
}

// Without a display, so a program that would open a window cannot.
const std::map<std::string, std::optional<std::string>> kNoDisplay{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};

TEST(CommandLine, EveryProgramAnswersHelpOnStandardOutputWithoutADisplay)
{
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const auto run = RunProgram(Bin(program.name), {"--help"}, kNoDisplay);
        EXPECT_EQ(run.status, 0) << run.err;
        // The usage line must start standard output and name the program, and standard error must
        // stay empty.
        EXPECT_EQ(run.out.rfind("Usage: " + program.name, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLine, VersionIsTheNameAndTheProjectVersion)
{
    for (const Program& program : Programs()) {
        if (!program.hasVersion) continue;
        SCOPED_TRACE(program.name);
        const auto run = RunProgram(Bin(program.name), {"--version"}, kNoDisplay);
        EXPECT_EQ(run.status, 0) << run.err;
        // Only the first output line is compared. SIGN_VERSION comes from the build as a string
        // macro.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), program.name + " " + SIGN_VERSION);
    }
}

TEST(CommandLine, AMisspeltOptionIsNamedAndExitsWithTwo)
{
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        // "--fualt" is a deliberate misspelling. It must be echoed on standard error, with nothing
        // written to standard output.
        const auto run = RunProgram(Bin(program.name), {"--fualt", "silent"}, kNoDisplay);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("fualt"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, ABadValueIsNamedAndExitsWithTwo)
{
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* named;
    };
    // Each named string must appear in standard error. Values are quoted, while a missing command
    // or a missing option value is described in words.
    const std::vector<Case> cases = {
        {"signlink-cli", {"set-id", "12x"}, "'12x'"},
        {"signlink-cli", {"set-link", "usb"}, "'usb'"},
        {"signlink-cli", {"set-ip", "1.2.3"}, "'1.2.3'"},
        {"signlink-cli", {"send", "0", "100", "7"}, "'7'"},
        {"signlink-cli", {"launch"}, "'launch'"},
        {"signlink-cli", {}, "no command"},
        {"signlink-cli", {"--library"}, "library"},
        {"bench-links", {"--count", "0"}, "'0'"},
        {"bench-links", {"--count", "ten"}, "'ten'"},
        {"bench-links", {"extra"}, "'extra'"},
#ifdef SIGN_WITH_BENCH
        {"signbench", {"--home"}, "home"},
        {"signbench", {"--home="}, "empty"},
        {"signbench", {"script.txt"}, "'script.txt'"},
        {"bench-images", {"--bytes", "-5"}, "'-5'"},
#endif
        {"bench-fonts", {"--files", "1e3"}, "'1e3'"},
        {"bench-fleet", {"--signs", "0"}, "'0'"},
        {"bench-fleet", {"--bus", "254"}, "'254'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]));
        const auto run = RunProgram(Bin(c.program), c.args, kNoDisplay);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

#ifdef SIGN_WITH_BENCH
TEST(CommandLine, TheBenchWithoutADisplaySaysSoAndExitsWithOne)
{
    testsupport::TempDir home;
    // A valid home folder gets past argument checks, so exit 1 here comes from the missing
    // display, and the message must point to --batch.
    const auto run = RunProgram(Bin("signbench"), {"--home", home.Path()}, kNoDisplay);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--batch"), std::string::npos) << run.err;
}
#endif

// A request for help or a wrong command line never loads the library, so the
// library's files stay as they are (OpenSF would write SendFrame.cfg).
TEST(CommandLine, TheLibraryHostTouchesNoFileForHelpOrAWrongCommand)
{
    testsupport::TempDir folder;
    const std::string settings = "[Setup]\nCommuPort=TCP\n";
    testsupport::WriteTextFile(folder.File("CmdSet.cfg"), "");
    testsupport::WriteTextFile(folder.File("SendFrame.cfg"), settings);
    const std::string copy = folder.File("libsignlink.so");
    std::filesystem::copy_file(Bin("libsignlink.so"), copy);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"--library", copy, "--help"}, {"--version"}, {"--library", copy, "set-id", "x"}}) {
        SCOPED_TRACE(args.back());
        // SIGNLINK_LIBRARY points at the copy too, so the library could be found even when
        // --library is not given.
        const auto run = RunProgram(Bin("signlink-cli"), args, {{"SIGNLINK_LIBRARY", copy}});
        // Status 1 is excluded. Help and version exit 0, and the bad value exits 2.
        EXPECT_NE(run.status, 1);
        EXPECT_EQ(testsupport::ReadTextFile(folder.File("SendFrame.cfg")), settings);
        EXPECT_FALSE(std::filesystem::exists(folder.File("FrameInput.dat")));
    }
    // The same library opened for real does write it.
    const auto show = RunProgram(Bin("signlink-cli"), {"--library", copy, "show"});
    EXPECT_EQ(show.status, 0) << show.out << show.err;
    EXPECT_NE(testsupport::ReadTextFile(folder.File("SendFrame.cfg")), settings);
}

}  // namespace
