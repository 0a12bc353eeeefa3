#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/folder_lock.h"
#include "platform/unique_fd.h"

namespace platform {

// flock on the folder itself: no lock file beside the folder's own files, and each
// open of the folder is a holder of its own, in one process as in two.
struct FolderLock::Handle {
    UniqueFd fd;
};

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;
FolderLock::FolderLock(FolderLock&&) noexcept = default;
FolderLock& FolderLock::operator=(FolderLock&&) noexcept = default;

FolderLock::Result FolderLock::TryLock(const std::string& folder)
{
    Unlock();
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return Result::Unavailable;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
    }
    handle_ = std::make_unique<Handle>(Handle{std::move(fd)});
    return Result::Held;
}

void FolderLock::Unlock() { handle_.reset(); }

bool FolderLock::IsHeld() const { return handle_ != nullptr; }

}  // namespace platform
