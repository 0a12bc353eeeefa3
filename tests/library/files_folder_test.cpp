/*
 * Checks how the library picks and fills its files folder. A table of inputs run through
 * ChooseFilesFolder fixes the order of precedence. SeedFilesFolder is run against a temporary
 * samples folder. The InstalledTree fixture lays out an installed copy of signlink-cli, the
 * library and its samples, then runs the CLI in a child whose environment holds only what each
 * test passes. As root the child drops to an unprivileged uid, so a folder made read-only with
 * chmod really is unwritable to it.
 */
#include "library/files_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using signlink::FolderInputs;
using signlink::FolderSource;

TEST(FilesFolder, ChoosesByVariableThenWritableLibraryFolderThenConfigFolder)
{
    // One row per case. The inputs go in, and the expected folder and its source come back. The
    // row's what tags any failure so the row can be found.
    struct Case {
        const char* what;
        FolderInputs inputs;
        std::string folder;
        FolderSource source;
    };
    const std::string lib = "/usr/lib/x86_64-linux-gnu";
    // Going by the expected results, the five inputs are: the variable, the library folder,
    // whether that folder is writable, XDG_CONFIG_HOME and HOME. With the library folder
    // read-only, an absolute XDG "/x" gives "/x/signlink". An empty or relative XDG ("cfg") falls
    // to HOME plus "/.config/signlink". With no XDG and an empty HOME, the unwritable library
    // folder is still returned as BesideLibrary.
    const std::vector<Case> cases = {
        {"variable first", {"/srv/sign", lib, true, "/x", "/home/u"}, "/srv/sign", FolderSource::Variable},
        {"empty variable ignored",
         {"", lib, true, std::nullopt, "/home/u"},
         lib,
         FolderSource::BesideLibrary},
        {"writable library folder",
         {std::nullopt, lib, true, "/x", "/home/u"},
         lib,
         FolderSource::BesideLibrary},
        {"read-only: XDG",
         {std::nullopt, lib, false, "/x", "/home/u"},
         "/x/signlink",
         FolderSource::ConfigFolder},
        {"read-only: empty XDG",
         {std::nullopt, lib, false, "", "/home/u"},
         "/home/u/.config/signlink",
         FolderSource::ConfigFolder},
        {"read-only: relative XDG is invalid",
         {std::nullopt, lib, false, "cfg", "/home/u"},
         "/home/u/.config/signlink",
         FolderSource::ConfigFolder},
        {"read-only, no home at all",
         {std::nullopt, lib, false, std::nullopt, ""},
         lib,
         FolderSource::BesideLibrary},
    };
    // Every row is checked, even after a failure, and both the folder and the source must match.
    for (const Case& c : cases) {
        const signlink::FilesFolder chosen = signlink::ChooseFilesFolder(c.inputs);
        EXPECT_EQ(chosen.folder, c.folder) << c.what;
        EXPECT_EQ(chosen.source, c.source) << c.what;
    }
}

TEST(FilesFolder, SeedingCopiesOnlyWhatIsMissingAndCreatesTheFolder)
{
    testsupport::TempDir dir;
    fs::create_directories(dir.File("samples"));
    testsupport::WriteTextFile(dir.File("samples/CmdSet.cfg"), "[NONE]\nPARANUMB=1\n");
    testsupport::WriteTextFile(dir.File("samples/SendFrame.cfg"), "[Setup]\nCommuPort=TCP\n");
    // Neither config nor config/signlink exists yet, so seeding must create the parents as well as
    // the folder itself.
    const std::string folder = dir.File("config/signlink");
    std::string error;
    // The first seeding copies each sample file into the new folder, byte for byte.
    ASSERT_TRUE(signlink::SeedFilesFolder(folder, dir.File("samples"), error)) << error;
    EXPECT_EQ(testsupport::ReadTextFile(folder + "/CmdSet.cfg"), "[NONE]\nPARANUMB=1\n");

    // An operator's edit survives the next opening.
    testsupport::WriteTextFile(folder + "/SendFrame.cfg", "[Setup]\nCommuPort=RS232\n");
    // One file is edited and the other removed, so the second seeding must restore only CmdSet.cfg
    // and keep the operator's SendFrame.cfg.
    fs::remove(folder + "/CmdSet.cfg");
    ASSERT_TRUE(signlink::SeedFilesFolder(folder, dir.File("samples"), error)) << error;
    EXPECT_EQ(testsupport::ReadTextFile(folder + "/SendFrame.cfg"), "[Setup]\nCommuPort=RS232\n");
    EXPECT_TRUE(fs::exists(folder + "/CmdSet.cfg"));
}

TEST(FilesFolder, SeedingWithoutSamplesIsNoFailureButAnUncreatableFolderIs)
{
    testsupport::TempDir dir;
    std::string error;
    // A samples folder that does not exist counts as success: the target is still created, but
    // nothing is put in it.
    EXPECT_TRUE(signlink::SeedFilesFolder(dir.File("empty"), dir.File("no-samples"), error));
    EXPECT_TRUE(fs::is_directory(dir.File("empty")));
    EXPECT_TRUE(fs::is_empty(dir.File("empty")));

    // A plain file named plain blocks creating plain/signlink as a folder. Seeding then fails, and
    // the error text must name that path.
    testsupport::WriteTextFile(dir.File("plain"), "");
    EXPECT_FALSE(signlink::SeedFilesFolder(dir.File("plain/signlink"), dir.File("no-samples"), error));
    EXPECT_NE(error.find("plain/signlink"), std::string::npos) << error;
}

// An installed tree in a temporary folder: the library in <libdir>, the samples
// in <datadir>/signlink, as the packages lay them out, and signlink-cli in bin/.
// The child runs only these copies: the build folder may lie where the unprivileged
// user cannot enter (a clone in root's home, mode 0700).
class InstalledTree : public ::testing::Test {
protected:
    // Builds the tree once per test in a fresh TempDir, so no test sees another's files.
    void SetUp() override
    {
        // Every folder on the way must be open to the unprivileged user below.
        ::chmod(dir.Path().c_str(), 0755);
        fs::create_directories(LibDir());
        fs::create_directories(Samples());
        fs::create_directories(dir.File("bin"));
        // The library goes in as libsignlink.so.1, with libsignlink.so as a relative symlink to
        // it. Tests pass the symlink's path to --library.
        fs::copy_file(testsupport::BinDir() + "/signlink-cli", Cli());
        fs::copy_file(testsupport::BinDir() + "/libsignlink.so", LibDir() + "/libsignlink.so.1");
        fs::create_symlink("libsignlink.so.1", LibDir() + "/libsignlink.so");
        fs::copy_file(testsupport::DataDir() + "/CmdSet.cfg", Samples() + "/CmdSet.cfg");
        fs::copy_file(testsupport::DataDir() + "/SendFrame.cfg", Samples() + "/SendFrame.cfg");
        // home and variable start empty, so any config found in them must have been written by the
        // child.
        fs::create_directories(dir.File("home"));
        fs::create_directories(dir.File("variable"));
    }

    // SIGN_INSTALL_LIBDIR and SIGN_INSTALL_DATADIR are string-literal macros. In Samples, the
    // second is joined with "/signlink" at compile time.
    std::string LibDir() const { return dir.File(SIGN_INSTALL_LIBDIR); }
    std::string Samples() const { return dir.File(SIGN_INSTALL_DATADIR "/signlink"); }
    std::string Cli() const { return dir.File("bin/signlink-cli"); }

    // Runs the tree's signlink-cli ARGS in a child with this environment; as root,
    // the child runs as the unprivileged user "nobody", because root may write into
    // any folder whatever its mode. Output goes to <dir>/out.txt. 77: cannot drop
    // (the output says why).
    int RunCli(const std::vector<std::string>& args, const std::vector<std::string>& environment)
    {
        // Runs before every child start. These folders then belong to the child's user, so the
        // library folder is writable to it unless a test has chmodded it to 0555.
        for (const std::string& folder : {LibDir(), dir.File("home"), dir.File("variable")})
            GiveToUser(folder);
        const std::string out = dir.File("out.txt");
        const std::string cli = Cli();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The output file is opened before privileges are dropped, so the child can write it.
            // If it cannot be opened, the child exits 78.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0) ::_exit(78);
            // Supplementary groups go first, then the gid, then the uid, because after setuid the
            // process could no longer change its groups or gid.
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
                const std::string why =
                    std::string("cannot run as the user nobody here: ") + std::strerror(errno);
                (void)!::write(fd, why.data(), why.size());
                ::_exit(77);
            }
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            // The pointers come from strings in this frame, which live until execve replaces the
            // process. Only the entries passed in are used as the environment, so nothing from the
            // test's own environment reaches the CLI.
            std::vector<char*> argv{const_cast<char*>(cli.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> env;
            for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
            env.push_back(nullptr);
            ::execve(cli.c_str(), argv.data(), env.data());
            const std::string why = "cannot run " + cli + ": " + std::strerror(errno);
            (void)!::write(2, why.data(), why.size());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // An empty output means the child never created the file.
        output = fs::exists(out) ? testsupport::ReadTextFile(out) : "";
        // Returns -1 when the child ended by a signal instead of exiting.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // As root, hands a file or folder to the user the child runs as.
    static void GiveToUser(const std::string& path)
    {
        // When not root, the folders already belong to the running user and the chown is skipped.
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
        }
    }

    // Used as both the uid and the gid of the child.
    static constexpr uid_t kNobody = 65534;
    testsupport::TempDir dir;
    std::string output;
};

TEST_F(InstalledTree, AReadOnlyLibraryFolderFallsBackToTheConfigFolderSeededFromTheSamples)
{
    ::chmod(LibDir().c_str(), 0555);
    // With the library folder read-only and no XDG_CONFIG_HOME in the environment, the choice
    // falls to HOME plus .config/signlink.
    const std::string config = dir.File("home/.config/signlink");
    const int status =
        RunCli({"--library", LibDir() + "/libsignlink.so", "show"}, {"HOME=" + dir.File("home")});
    ::chmod(LibDir().c_str(), 0755);
    // 77 means the child could not drop to the unprivileged user. The test is skipped and shows
    // the child's reason.
    if (status == 77) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("folder=" + config + " (config folder)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("BroadCastId=127.0.0.1\n"), std::string::npos) << output;
    EXPECT_EQ(testsupport::ReadTextFile(config + "/CmdSet.cfg"),
              testsupport::ReadTextFile(Samples() + "/CmdSet.cfg"));
    EXPECT_NE(testsupport::ReadTextFile(config + "/SendFrame.cfg").find("[TechServer]"), std::string::npos);
    // Only the config folder was written; the read-only library folder gained no SendFrame.cfg.
    EXPECT_FALSE(fs::exists(LibDir() + "/SendFrame.cfg"));
}

TEST_F(InstalledTree, XdgConfigHomeNamesTheConfigFolder)
{
    ::chmod(LibDir().c_str(), 0555);
    // HOME names a folder that does not exist, so only XDG_CONFIG_HOME can place the folder, with
    // signlink appended to it.
    const int status = RunCli({"--library", LibDir() + "/libsignlink.so", "set-id", "7"},
                              {"HOME=/nonexistent", "XDG_CONFIG_HOME=" + dir.File("home")});
    ::chmod(LibDir().c_str(), 0755);
    if (status == 77) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(testsupport::ReadTextFile(dir.File("home/signlink/SendFrame.cfg")).find("ScreenID=7"),
              std::string::npos);
}

TEST_F(InstalledTree, AWritableLibraryFolderIsUsedAsItIsAndNeverSeeded)
{
    // The library folder holds no cfg files of its own, and choosing it never seeds it. So show
    // fails, and no config folder appears under home.
    const int status =
        RunCli({"--library", LibDir() + "/libsignlink.so", "show"}, {"HOME=" + dir.File("home")});
    if (status == 77) GTEST_SKIP() << output;
    // Owned by the user the child runs as, so writable.
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("folder=" + LibDir() + " (beside the library)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("OpenSF: 1010"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir.File("home/.config")));
}

TEST_F(InstalledTree, SignlinkDirWinsAndIsNeverSeeded)
{
    ::chmod(LibDir().c_str(), 0555);
    // A SIGNLINK_DIR folder is used even though the library folder is read-only, and it is left
    // empty when the CLI fails.
    const std::string variable = dir.File("variable");
    int status = RunCli({"--library", LibDir() + "/libsignlink.so", "show"},
                        {"HOME=" + dir.File("home"), "SIGNLINK_DIR=" + variable});
    if (status == 77) GTEST_SKIP() << output;
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("folder=" + variable + " (SIGNLINK_DIR)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("OpenSF: 1010"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(variable));

    // Once it holds files handed to the child's user, the second run succeeds and shows the
    // variable's own ScreenID.
    testsupport::WriteTextFile(variable + "/CmdSet.cfg", "");
    testsupport::WriteTextFile(variable + "/SendFrame.cfg", "[Argv]\nScreenID=12\n");
    GiveToUser(variable + "/CmdSet.cfg");
    GiveToUser(variable + "/SendFrame.cfg");
    status = RunCli({"--library", LibDir() + "/libsignlink.so", "show"},
                    {"HOME=" + dir.File("home"), "SIGNLINK_DIR=" + variable});
    ::chmod(LibDir().c_str(), 0755);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("ScreenID=12\n"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir.File("home/.config")));
}

}  // namespace
