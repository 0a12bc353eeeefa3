#include <windows.h>

#include "platform/folder_lock.h"
#include "platform/os_handle.h"
#include "platform/wide_text.h"

namespace platform {

// A folder cannot be locked itself on Windows, so the lock is a byte range of a
// lock file inside it. Each open of that file is a holder of its own, and the
// system drops the lock when its handle closes or the process ends.
struct FolderLock::Handle {
    OsHandle file;
};

namespace {

constexpr const char* kLockFileName = "/.signlink.lock";

}  // namespace

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;
FolderLock::FolderLock(FolderLock&&) noexcept = default;
FolderLock& FolderLock::operator=(FolderLock&&) noexcept = default;

FolderLock::Result FolderLock::TryLock(const std::string& folder)
{
    Unlock();
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return Result::Unavailable;
    OsHandle file(HandleKind::File,
                  reinterpret_cast<std::intptr_t>(::CreateFileW(
                      WideFromUtf8(folder + kLockFileName).c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN, nullptr)));
    if (!file.Valid()) return Result::Unavailable;
    OVERLAPPED whole{};
    if (!::LockFileEx(reinterpret_cast<HANDLE>(file.Get()),
                      LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
        return ::GetLastError() == ERROR_LOCK_VIOLATION ? Result::Busy : Result::Unavailable;
    handle_ = std::make_unique<Handle>(Handle{std::move(file)});
    return Result::Held;
}

void FolderLock::Unlock() { handle_.reset(); }

bool FolderLock::IsHeld() const { return handle_ != nullptr; }

}  // namespace platform
