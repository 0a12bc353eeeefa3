/*
 * Opens a pseudo-terminal master, grants and unlocks it, finds the slave's path and sets the slave
 * to raw mode through a brief open, then returns the master with that path. Also swaps a symbolic
 * link in with one rename, and removes it only while it still points at the given target. Each
 * failure writes the failing step and the system's reason into error.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/pseudo_terminal.h"

namespace platform {
namespace {

// Reads errno, so it must run straight after the failing call, before anything else can change
// errno.
std::string Describe(const std::string& what) { return what + ": " + std::strerror(errno); }

int FdOf(const OsHandle& handle) { return static_cast<int>(handle.Get()); }

// No echo, no line editing, no CR/LF translation: bytes pass as they are.
bool MakeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    // VMIN 1 and VTIME 0: a read waits for at least one byte and returns with it at once, with no
    // inter-byte timer.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

std::optional<PseudoTerminal> OpenPseudoTerminal(std::string& error)
{
    OsHandle master(HandleKind::File, posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!master.Valid()) {
        error = Describe("posix_openpt");
        return std::nullopt;
    }
    // Both must succeed before the slave can be opened; a failure of either is reported as
    // "unlockpt".
    if (grantpt(FdOf(master)) != 0 || unlockpt(FdOf(master)) != 0) {
        error = Describe("unlockpt");
        return std::nullopt;
    }
    char name[128] = {};
    // A slave path that does not fit the 128-byte buffer fails here rather than being cut short.
    if (ptsname_r(FdOf(master), name, sizeof name) != 0) {
        error = Describe("ptsname");
        return std::nullopt;
    }
    const std::string slavePath = name;
    {
        // Raw mode is a property of the terminal, so it outlives this short open.
        const OsHandle slave(HandleKind::File, open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        // The slave handle closes at the end of this block; only the master stays open for the
        // caller.
        if (!slave.Valid() || !MakeRaw(FdOf(slave))) {
            error = Describe("cannot set " + slavePath + " to raw mode");
            return std::nullopt;
        }
    }
    return PseudoTerminal{std::move(master), slavePath};
}

bool ReplaceWithLink(const std::string& target, const std::string& linkPath, std::string& error)
{
    // A new symlink under a temporary name, renamed over the old one.
    const std::string temporary = linkPath + ".signsim-new";
    // A temporary left by an earlier failed run would make symlink fail with EEXIST.
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        error = Describe("cannot create the link " + linkPath);
        return false;
    }
    // rename replaces linkPath in one step, so whoever opens the path finds the old link or the
    // new one, never neither.
    if (rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = Describe("cannot create the link " + linkPath);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void RemoveLinkTo(const std::string& target, const std::string& linkPath)
{
    std::error_code ignored;
    // Errors are swallowed: a missing path, a plain file or a link to another target is left as it
    // is.
    if (std::filesystem::is_symlink(linkPath, ignored) &&
        std::filesystem::read_symlink(linkPath, ignored) == target)
        std::filesystem::remove(linkPath, ignored);
}

}  // namespace platform
