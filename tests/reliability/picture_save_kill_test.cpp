#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/images/byte_file.h"
#include "tests/reliability/kill_rounds.h"
#include "tests/support/temp_dir.h"

// "Save OBMP" and "Save XBMP" write their files through images::WriteByteFile: a
// kill or a failed write leaves the old file or the new one, never a part.
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(seed + k * 7 + k / 251);
    return bytes;
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

constexpr int kRounds = 30;

TEST(PictureSaveKill, EveryKillLeavesTheOldOrTheNewPicture)
{
    // Two pictures of different lengths, so a part of either shows.
    const Bytes older = Pattern(1 << 20, 0x11);
    const Bytes newer = Pattern(3 << 19, 0x86);
    testsupport::TempDir dir;
    const std::string path = dir.File("logo.obmp");
    const auto saveBoth = [&] {
        if (!images::WriteByteFile(path, newer).empty() || !images::WriteByteFile(path, older).empty())
            ::_exit(3);
    };
    ASSERT_EQ(images::WriteByteFile(path, older), "");
    // The child saves until it is killed, so every kill lands inside a save; the
    // moments spread over the time of two saves reach every part of one.
    const auto cycle = reliability::TimeOf(saveBoth);
    const auto savesForever = [&] {
        for (;;) saveBoth();
    };

    std::mt19937 random(21);
    std::uniform_int_distribution<long long> jitter(0, cycle.count() / kRounds);
    int killed = 0;
    for (const auto moment : reliability::SpreadOver(cycle, kRounds)) {
        killed +=
            reliability::RunAndKill(savesForever, moment + std::chrono::microseconds(jitter(random))) ? 1 : 0;
        const Bytes left = ReadAll(path);
        ASSERT_TRUE(left == older || left == newer)
            << "after a kill at " << moment.count() << " us the file has " << left.size() << " bytes";
    }
    EXPECT_EQ(killed, kRounds);
    // The next save clears what the killed ones left behind.
    ASSERT_EQ(images::WriteByteFile(path, newer), "");
    EXPECT_TRUE(reliability::TemporaryFiles(dir.Path()).empty());
    EXPECT_EQ(ReadAll(path), newer);
}

TEST(PictureSaveKill, ASaveThatCannotBeWrittenKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("logo.xbmp");
    const Bytes older = Pattern(1000, 0x11);
    ASSERT_EQ(images::WriteByteFile(path, older), "");

    // A disk that takes no more than 4 KB per file, as a full one would: in a child,
    // so the limit stays there.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(images::WriteByteFile(path, Pattern(1 << 20, 0x86)).empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was reported as written";
    EXPECT_EQ(ReadAll(path), older);
    EXPECT_TRUE(reliability::TemporaryFiles(dir.Path()).empty());
}

}  // namespace
