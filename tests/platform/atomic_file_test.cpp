/*
 * Checks the atomic file writer against a real temporary folder. WriteFileAtomically and
 * ReplaceFileUnflushed must leave either the old content or the whole new content, keep the
 * target's permissions and symbolic links, and refuse any target that is no regular file without
 * writing anything. StaleTemporaries names the leftover temporaries that the next write removes,
 * and a temporary under a held flock counts as still in use. The ProfileUpdate tests run
 * Profile::Update, which gathers several reads and writes into one change that is written whole or
 * not at all. FolderEntries lists the folder after each step, so any temporary left behind shows
 * up in the comparison.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/unique_fd.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadTextFile;
using testsupport::TempDir;
using testsupport::WriteTextFile;

// Sorts the names so that comparisons with expected lists do not depend on the order the folder
// yields them in; each entry is a bare file name, not a path.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A writer still at work holds a lock on its temporary file.
class HeldTemporary {
public:
    // Opens or creates the file and takes an exclusive flock on it; the lock lasts while the
    // descriptor is open, and the writer's cleanup reads that as a writer still at work. If the
    // open fails, the flock expectation fails.
    explicit HeldTemporary(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0600))
    {
        EXPECT_EQ(::flock(fd_.Get(), LOCK_EX), 0);
    }

private:
    platform::UniqueFd fd_;
};

}  // namespace

TEST(AtomicFile, WritesTheWholeContentAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("SendFrame.cfg");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "[A]\nK=1\n"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "[A]\nK=2\n"));
    EXPECT_EQ(ReadTextFile(path), "[A]\nK=2\n");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"SendFrame.cfg"});
}

// What a killed writer leaves is removed by the next write of the same file; the
// files of a live writer, of another file and names that only look alike stay.
TEST(AtomicFile, TheNextWriteRemovesOnlyStaleTemporariesOfItsOwnFile)
{
    TempDir dir;
    const std::string path = dir.File("setup.cfg");
    WriteTextFile(path, "old");
    // Both stale names end in .tmp- and six characters; each kept name differs by its base file,
    // by a five- or eight-character suffix, by .bak instead of .tmp, or by the lock held on it.
    const std::vector<std::string> stale = {"setup.cfg.tmp-XXXXXX", "setup.cfg.tmp-a1B2c3"};
    const std::vector<std::string> kept = {"other.cfg.tmp-a1B2c3", "setup.cfg.tmp-short",
                                           "setup.cfg.tmp-toolong1", "setup.cfg.bak-a1B2c3",
                                           "setup.cfg.tmp-live00"};
    for (const auto& name : stale) WriteTextFile(dir.File(name), "half a settings file");
    for (const auto& name : kept) WriteTextFile(dir.File(name), "not ours");
    // Held for the rest of the test, so the write below runs while this temporary is locked.
    const HeldTemporary live(dir.File("setup.cfg.tmp-live00"));

    // Asked before any write, it names only the two unlocked six-character temporaries of
    // setup.cfg, as full paths.
    std::vector<std::string> found = platform::StaleTemporaries(path);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{dir.File(stale[0]), dir.File(stale[1])}));

    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadTextFile(path), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("setup.cfg");
    std::sort(expected.begin(), expected.end());
    // After the write, the folder holds every kept name plus the target; the two stale temporaries
    // are gone.
    EXPECT_EQ(FolderEntries(dir.Path()), expected);
}

TEST(AtomicFile, ATemporaryThatIsNoRegularFileIsLeftAlone)
{
    TempDir dir;
    const std::string path = dir.File("setup.cfg");
    // A FIFO and a folder named like temporaries of setup.cfg are neither reported nor removed, so
    // afterwards the folder holds them and the written file.
    ASSERT_EQ(::mkfifo(dir.File("setup.cfg.tmp-fifo00").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("setup.cfg.tmp-dir000"));
    EXPECT_TRUE(platform::StaleTemporaries(path).empty());
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 3u);
}

TEST(AtomicFile, WritesThroughASymbolicLinkAndCleansBesideItsTarget)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string target = dir.File("real/setup.cfg");
    WriteTextFile(target, "old");
    WriteTextFile(target + ".tmp-ab12CD", "stale");
    std::filesystem::create_symlink(target, dir.File("setup.cfg"));
    // The write follows the link: the target's folder gets the new content and loses its stale
    // temporary, while the link itself stays a link.
    ASSERT_TRUE(platform::WriteFileAtomically(dir.File("setup.cfg"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("setup.cfg")));
    EXPECT_EQ(ReadTextFile(target), "new");
    EXPECT_EQ(FolderEntries(dir.File("real")), std::vector<std::string>{"setup.cfg"});
}

// A special file in the target's place (a FIFO, a socket, or a link to one; a folder
// is tested on every system in atomic_file_target_test.cpp)
// is never replaced by a regular file: as root, renaming over /dev/null would take the
// machine's null device away. Nothing is written, not even a temporary file.
TEST(AtomicFile, RefusesATargetThatIsNoRegularFile)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* kind;
    };
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    // Each case builds a different special file at the target path; kind is the word the refusal
    // reason must use.
    const Case cases[] = {
        {"fifo", fifo, "a FIFO"},
        {"socket",
         [](const std::string& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The zero-initialized sun_path needs room for a terminating zero, hence the strict
             // less-than.
             ASSERT_LT(path.size(), sizeof address.sun_path);
             std::copy(path.begin(), path.end(), address.sun_path);
             // The socket file made by bind stays in the folder whether or not the descriptor
             // stays open, so the target is a socket for the rest of the case.
             const platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
             ASSERT_EQ(::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         },
         "a socket"},
        {"link to a fifo",
         [&](const std::string& path) {
             // The link points at a FIFO, so the refusal names the FIFO, not the link.
             fifo(path + ".real");
             std::filesystem::create_symlink(path + ".real", path);
         },
         "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("report.xml");
        c.make(path);
        const std::vector<std::string> before = FolderEntries(dir.Path());
        // status follows links, so in the link case this records the FIFO's type, which is
        // compared again after the refused write.
        const auto type = std::filesystem::status(path).type();

        std::string why;
        EXPECT_FALSE(platform::WriteFileAtomically(path, "<testsuites/>", &why));
        EXPECT_EQ(why, std::string("it is ") + c.kind + ", not a regular file: nothing was written");
        EXPECT_EQ(std::filesystem::status(path).type(), type);
        // An unchanged listing shows that not even a temporary was created.
        EXPECT_EQ(FolderEntries(dir.Path()), before);
        // The refusal does not depend on a reason string being passed.
        EXPECT_FALSE(platform::WriteFileAtomically(path, "<testsuites/>")) << "without asking why";
    }
}

TEST(AtomicFile, ALinkToARegularFileIsStillWrittenThrough)
{
    TempDir dir;
    WriteTextFile(dir.File("real.xml"), "old");
    std::filesystem::create_symlink(dir.File("real.xml"), dir.File("report.xml"));
    std::string why;
    // A link whose target is a regular file is written through, unlike the link to a FIFO above.
    EXPECT_TRUE(platform::WriteFileAtomically(dir.File("report.xml"), "new", &why)) << why;
    EXPECT_EQ(ReadTextFile(dir.File("real.xml")), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("report.xml")));
}

// The reason names what the system said, for the caller's message.
TEST(AtomicFile, SaysWhyAWriteFailed)
{
    TempDir dir;
    std::string why;
    EXPECT_FALSE(platform::WriteFileAtomically(dir.File("no-such-folder/report.xml"), "x", &why));
    // The reason joins a fixed phrase for the step that failed with the system's error text, here
    // for a missing folder.
    EXPECT_EQ(why, "no file can be made beside it: No such file or directory");
}

// The unflushed replace: whole, the old permissions kept, stale temporaries gone,
// and a target that is no regular file refused and left.
TEST(AtomicFile, AnUnflushedReplaceIsWholeAndRefusesWhatIsNoRegularFile)
{
    TempDir dir;
    const std::string path = dir.File("FrameReturn.dat");
    WriteTextFile(path, "old run");
    ::chmod(path.c_str(), 0640);
    WriteTextFile(path + ".tmp-a1B2c3", "half a run");
    ASSERT_TRUE(platform::ReplaceFileUnflushed(path, "[Output]\nErrorNo=0\n"));
    EXPECT_EQ(ReadTextFile(path), "[Output]\nErrorNo=0\n");
    // Masking with perms::all drops any bits beyond the nine permission bits before comparing.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"FrameReturn.dat"});

    const std::string fifo = dir.File("fifo.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.dat"));
    EXPECT_FALSE(platform::ReplaceFileUnflushed(fifo, "x"));
    EXPECT_FALSE(platform::ReplaceFileUnflushed(dir.File("folder.dat"), "x"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.dat")));
    // Three entries: the replaced file, the FIFO and the folder; neither refusal left a temporary.
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 3u) << "no temporary left";
}

// dir_ is declared first, so it already exists when path_'s initializer asks it for a file name.
class ProfileUpdate : public ::testing::Test {
protected:
    TempDir dir_;
    std::string path_ = dir_.File("setup.cfg");
};

TEST_F(ProfileUpdate, ReadsItsOwnChangesAndWritesThemAtOnce)
{
    WriteTextFile(path_, "[PROGRAM]\nCOUNT=2\nPGM_NAME_1=B\n");
    platform::Profile profile(path_);
    ASSERT_TRUE(profile.Update([](platform::ProfileChange& change) {
        // The lower-case names still find PROGRAM and COUNT, so 2 is read and 3 written.
        change.WriteInt("PROGRAM", "COUNT", change.ReadInt("program", "count", 0) + 1);
        change.Write("PROGRAM", "PGM_NAME_2", change.ReadRaw("PROGRAM", "PGM_NAME_1").value_or("?"));
        // Reads inside a change see its own earlier writes.
        EXPECT_EQ(change.ReadInt("PROGRAM", "COUNT", 0), 3);
        change.Write("New", "K", "v");
    }));
    // Existing lines stay in place, the new key follows the last key of PROGRAM, and the new
    // section is appended at the end.
    EXPECT_EQ(ReadTextFile(path_), "[PROGRAM]\nCOUNT=3\nPGM_NAME_1=B\nPGM_NAME_2=B\n[New]\nK=v\n");
}

// One refused key refuses the whole change: the keys before it are not written either.
TEST_F(ProfileUpdate, ARefusedKeyLeavesTheFileAsItWas)
{
    const std::string before = "[PROGRAM]\nCOUNT=2\n";
    WriteTextFile(path_, before);
    platform::Profile profile(path_);
    EXPECT_FALSE(profile.Update([](platform::ProfileChange& change) {
        change.WriteInt("PROGRAM", "COUNT", 3);
        // The line break in this value is what refuses the change, after COUNT was already set
        // within it.
        change.Write("PROGRAM", "PGM_NAME_2", "two\nlines");
        change.Write("PROGRAM", "PGM_HIDE_2", "0");
    }));
    EXPECT_EQ(ReadTextFile(path_), before);
}

// Root writes into read-only folders, so the write runs in a child as an ordinary user.
TEST_F(ProfileUpdate, AFailedWriteLeavesTheFileAsItWas)
{
    const std::string before = "[PROGRAM]\nCOUNT=2\n";
    WriteTextFile(path_, before);
    // A read-only folder leaves no room for a new file beside setup.cfg, so the write must fail.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
    // The child exits 0 only if Update reports failure; exit 3 marks a failed switch away from
    // root, and any code other than 0 fails the test.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
            platform::Profile profile(path_);
            const bool wrote = profile.Update([](platform::ProfileChange& change) {
                change.WriteInt("PROGRAM", "COUNT", 3);
                change.Write("PROGRAM", "PGM_NAME_2", "C");
            });
            ::_exit(wrote ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // Restored so the folder can be read and removed again.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
    EXPECT_EQ(ReadTextFile(path_), before);
    EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"setup.cfg"});
}
