/*
 * Windows side of the file helpers: the path questions read GetFileAttributesW on the UTF-16 form
 * of the UTF-8 path, the refusing rename is MoveFileExW, and positioned reads and writes pass an
 * OVERLAPPED that carries the offset. Reads and writes go in pieces of at most 16 MiB, so each
 * count fits the DWORD the calls take.
 */
#include <windows.h>

#include <algorithm>

#include "platform/file_access.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

HANDLE HandleOf(const OsHandle& handle) { return reinterpret_cast<HANDLE>(handle.Get()); }

std::optional<DWORD> AttributesOf(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

// Splits a 64-bit offset into the two 32-bit halves OVERLAPPED holds: offset 4294967312 gives
// Offset 16 and OffsetHigh 1.
OVERLAPPED At(long long offset)
{
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

}  // namespace

bool IsRegularFile(const std::string& path)
{
    // Device names (COM1, NUL, CON) carry no attributes of a file on disk.
    const auto attributes = AttributesOf(path);
    return attributes && !(*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool PathExists(const std::string& path) { return AttributesOf(path).has_value(); }

bool PathIsAbsent(const std::string& path)
{
    if (AttributesOf(path)) return false;
    // Read right after the failed lookup; only the two not-found codes count as absent, so access
    // denied or a bad name gives false.
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// GetFileAttributesW does not follow a link: a link that leads nowhere is there.
bool NameIsAbsent(const std::string& path) { return PathIsAbsent(path); }

bool IsWritable(const std::string& path)
{
    const auto attributes = AttributesOf(path);
    if (!attributes) return false;
    // For a file the read-only attribute alone decides.
    if (!(*attributes & FILE_ATTRIBUTE_DIRECTORY)) return !(*attributes & FILE_ATTRIBUTE_READONLY);
    // A folder's read-only flag says nothing about writing into it: try it.
    const std::wstring probe = WideFromUtf8(path + "\\.signlink-write-probe");
    // CREATE_ALWAYS with delete-on-close makes the probe and removes it when the handle closes, so
    // a successful check leaves nothing behind.
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

std::string RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target itself.
    if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return {};
    const DWORD error = ::GetLastError();
    // Both codes mean the target exists; any other failure is given as its number.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return "File exists";
    return "error " + std::to_string(error);
}

std::optional<std::vector<std::uint8_t>> ReadRegularFileChunk(const std::string& path, long long offset,
                                                              std::size_t count)
{
    // IsRegularFile turns away folders and device names before anything is opened, and GetFileType
    // then confirms the opened handle is a disk file.
    if (!IsRegularFile(path)) return std::nullopt;
    const OsHandle file(HandleKind::File,
                        reinterpret_cast<std::intptr_t>(::CreateFileW(
                            WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file.Valid() || ::GetFileType(HandleOf(file)) != FILE_TYPE_DISK) return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    while (got < count) {
        OVERLAPPED where = At(offset + static_cast<long long>(got));
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 24));
        // With an OVERLAPPED on a handle opened without FILE_FLAG_OVERLAPPED, ReadFile reads
        // synchronously at the offset it carries; reading at the end fails with ERROR_HANDLE_EOF,
        // which ends the loop like n == 0.
        if (!::ReadFile(HandleOf(file), bytes.data() + got, chunk, &n, &where)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return std::nullopt;
        }
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

Result<PositionalFile> PositionalFile::OpenExisting(const std::string& path)
{
    // OPEN_EXISTING never creates the file, and sharing read, write and delete lets other openers,
    // renames and deletes go on while this handle is open.
    OsHandle file(HandleKind::File, reinterpret_cast<std::intptr_t>(::CreateFileW(
                                        WideFromUtf8(path).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file.Valid()) return LastSystemError();
    return PositionalFile(std::move(file));
}

bool PositionalFile::WriteAt(long long offset, const char* data, std::size_t size)
{
    while (size > 0) {
        OVERLAPPED where = At(offset);
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 24));
        // A write that reports 0 bytes would never finish the loop, so it counts as an error.
        if (!::WriteFile(HandleOf(handle_), data, chunk, &n, &where) || n == 0) return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

}  // namespace platform
