#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/os_handle.h"

namespace platform {

// Whether path names a regular file (following links).
bool IsRegularFile(const std::string& path);
// Whether anything (file, folder, device) is named path.
bool PathExists(const std::string& path);
// Whether path surely names nothing: false also when the system cannot tell.
bool PathIsAbsent(const std::string& path);
// Whether nothing at all is named path, not even a symbolic link that leads nowhere.
bool NameIsAbsent(const std::string& path);
// Whether this process may write the file or folder path.
bool IsWritable(const std::string& path);

// Renames from to to, refusing when to exists, and makes the rename durable (the
// folder is flushed on POSIX, the move is written through on Windows). Empty when
// done, else the reason. Where a file system cannot refuse in the rename itself,
// a check just before has to do.
std::string RenameWithoutReplacing(const std::string& from, const std::string& to);

// Up to `count` bytes at `offset` of a regular file; nullopt when it is none or
// cannot be read. A FIFO would block and a device may never end (or change state
// when opened), so neither is opened at all.
std::optional<std::vector<std::uint8_t>> ReadRegularFileChunk(const std::string& path, long long offset,
                                                              std::size_t count);

// An existing file open for writing at given offsets, without truncating it.
class PositionalFile {
public:
    // The system's reason when the file cannot be opened.
    static Result<PositionalFile> OpenExisting(const std::string& path);
    // Writes all bytes at `offset`; false on an error.
    bool WriteAt(long long offset, const char* data, std::size_t size);

private:
    explicit PositionalFile(OsHandle handle) : handle_(std::move(handle)) {}
    OsHandle handle_;
};

}  // namespace platform
