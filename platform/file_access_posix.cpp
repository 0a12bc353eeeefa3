/*
 * POSIX side of the file helpers: stat, lstat and access answer the path questions, renameat2 with
 * RENAME_NOREPLACE does the refusing rename, and pread and pwrite move bytes at given offsets
 * without touching a shared file position. Descriptors are kept in OsHandle, and FdOf turns one
 * back into the int these calls take. Each read and write loop retries a call that EINTR
 * interrupted.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_access.h"
#include "platform/system_error_text.h"

namespace platform {
namespace {

int FdOf(const OsHandle& handle) { return static_cast<int>(handle.Get()); }

}  // namespace

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool PathIsAbsent(const std::string& path)
{
    struct stat info {};
    // errno is read only after stat failed, and ENOENT alone counts as absent, so a refusal such
    // as EACCES or ENOTDIR gives false.
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

bool NameIsAbsent(const std::string& path)
{
    struct stat info {};
    // lstat does not follow the last link, so a symbolic link that leads nowhere is found here and
    // gives false, while PathIsAbsent gives true for it.
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

bool IsWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // Some file systems (a U-disk's among them) cannot refuse to replace in the
        // rename itself; there the check just before has to do.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return std::strerror(errno);
        std::error_code error;
        // symlink_status sees a link that leads nowhere as existing too; the error_code overload
        // keeps a missing target from throwing.
        if (fs::exists(fs::symlink_status(to, error))) return std::strerror(EEXIST);
        if (std::rename(from.c_str(), to.c_str()) != 0) return std::strerror(errno);
    }
    // The new name lives in its folder's entries, so fsync of the folder makes the rename last
    // through a crash; a bare name means the current folder. A failed open or fsync still returns
    // success.
    const fs::path folder = fs::path(to).parent_path();
    const OsHandle fd(HandleKind::File,
                      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(FdOf(fd));
    return {};
}

std::optional<std::vector<std::uint8_t>> ReadRegularFileChunk(const std::string& path, long long offset,
                                                              std::size_t count)
{
    // The descriptor is opened without blocking and checked again, in case the name
    // changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // O_NONBLOCK keeps open from hanging if the name became a FIFO after the stat, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const OsHandle fd(HandleKind::File, ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid() || ::fstat(FdOf(fd), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // The buffer starts at count bytes and is cut to what was read, so reading at or past the end
    // gives a shorter or empty vector, not nullopt.
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(FdOf(fd), bytes.data() + got, count - got,
                                  static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        // pread returns 0 at the end of the file.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

Result<PositionalFile> PositionalFile::OpenExisting(const std::string& path)
{
    // Without O_CREAT or O_TRUNC a missing file fails to open and an existing one keeps its
    // contents.
    OsHandle fd(HandleKind::File, ::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.Valid()) return LastSystemError();
    return PositionalFile(std::move(fd));
}

bool PositionalFile::WriteAt(long long offset, const char* data, std::size_t size)
{
    while (size > 0) {
        // pwrite may write fewer bytes than asked, so data, size and offset all advance by n until
        // nothing is left.
        const ssize_t n = ::pwrite(FdOf(handle_), data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

}  // namespace platform
