#pragma once

#include <memory>
#include <string>

namespace platform {

// An advisory lock on a folder that one holder at a time may have: the system
// releases it when the holder lets it go, closes it or ends (a killed process too).
// Only programs that ask for the lock are kept out; nothing stops another program
// from using the folder's files.
class FolderLock {
public:
    enum class Result {
        Held,         // this object holds the folder
        Busy,         // another holder has it
        Unavailable,  // the folder cannot be opened or locked here; nothing is held
    };

    FolderLock();
    ~FolderLock();
    FolderLock(FolderLock&&) noexcept;
    FolderLock& operator=(FolderLock&&) noexcept;

    // Takes the lock without waiting; Held only when this object now holds it.
    Result TryLock(const std::string& folder);
    void Unlock();
    bool IsHeld() const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

}  // namespace platform
