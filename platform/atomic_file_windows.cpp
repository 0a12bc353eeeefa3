/*
 * Replaces a whole file through a temporary named <target>.tmp- plus six random characters, held
 * open without sharing, written and then moved over the target with MoveFileExW. NonRegularKind
 * refuses devices, pipes and folders before anything is written. ForEachStale finds temporaries a
 * killed writer left, recognised because they open without sharing, and the writers delete them
 * first. WriteFileAtomically flushes the data and moves with write-through; ReplaceFileUnflushed
 * does neither. The handle is closed before the move, since a temporary held without sharing
 * cannot be moved.
 */
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "platform/atomic_file.h"
#include "platform/os_handle.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kRandomChars = 6;
constexpr int kCreateAttempts = 5;

OsHandle Owned(HANDLE handle) { return OsHandle(HandleKind::File, reinterpret_cast<std::intptr_t>(handle)); }
HANDLE HandleOf(const OsHandle& handle) { return reinterpret_cast<HANDLE>(handle.Get()); }

struct Place {
    std::string folder;  // "." for a bare name
    std::string name;
};

Place Split(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {".", path};
    // Keeps the separator when it is the first character: "\x" gives folder "\" and name "x",
    // while "C:\a\b" gives "C:\a" and "b".
    return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

// What an existing target is when it is no file on a disk ("a device"); empty for a
// plain file or a name that does not exist yet. A device name (NUL, COM1, a pipe)
// or a folder is never replaced by a file.
std::string NonRegularKind(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    wchar_t full[MAX_PATH * 2] = {};
    // A full path longer than this buffer skips the device check and falls through to the
    // attribute checks.
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    // The system maps reserved names (NUL, CON, COM1 ...) into the device space.
    if (length > 0 && length < std::size(full) && std::wstring_view(full, length).starts_with(L"\\\\.\\"))
        return "a device";
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // A name that does not exist yet, or whose attributes cannot be read, counts as plain, so it
    // can be created.
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
    const OsHandle file = Owned(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // A file that cannot be opened to learn its type is treated as plain.
    if (!file.Valid()) return {};
    switch (::GetFileType(HandleOf(file))) {
        case FILE_TYPE_DISK:
            return {};
        case FILE_TYPE_PIPE:
            return "a pipe";
        default:
            return "a device";
    }
}

bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    // An exact length check: for name "a.txt", "a.txt.tmp-Ab12Cd" matches, while "a.txt.tmp-x" and
    // "a.txt.tmp-Ab12Cd.old" do not.
    return entry.size() == name.size() + kTemporaryMark.size() + kRandomChars &&
           entry.substr(0, name.size()) == name &&
           entry.substr(name.size(), kTemporaryMark.size()) == kTemporaryMark;
}

// A writer holds its temporary file open without sharing until the replace is done:
// a temporary file that opens without sharing was left by a killed writer.
bool IsStale(const std::string& path)
{
    // Share mode 0 makes this open fail while a writer still holds the file; the handle closes on
    // return, before any delete.
    const OsHandle held = Owned(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.Valid()) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // Folders and reparse points are never counted as stale, even when named like a temporary.
    return ::GetFileInformationByHandle(HandleOf(held), &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

template <typename Visit>
void ForEachStale(const std::string& target, Visit visit)
{
    const Place place = Split(target);
    WIN32_FIND_DATAW entry{};
    // The wildcard only narrows the search; IsTemporaryOf below enforces the exact shape.
    const std::wstring pattern =
        WideFromUtf8(place.folder + "\\" + place.name + std::string(kTemporaryMark) + "*");
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = Utf8FromWide(entry.cFileName);
        if (!IsTemporaryOf(name, place.name)) continue;
        const std::string path = place.folder + "\\" + name;
        if (IsStale(path)) visit(path);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

std::string RandomChars()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string chars;
    // Index modulo 62, the alphabet's length without its terminating null.
    for (std::size_t i = 0; i < kRandomChars; ++i) chars += kAlphabet[random() % (sizeof kAlphabet - 1)];
    return chars;
}

// A new temporary file beside target, held without sharing; its path goes to `temporary`.
OsHandle CreateTemporary(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string path = target + std::string(kTemporaryMark) + RandomChars();
        OsHandle file = Owned(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.Valid()) {
            temporary = path;
            return file;
        }
        // Only a name clash is retried, up to five times; any other error stops at once, leaving
        // GetLastError for the caller's message.
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return OsHandle();
}

bool WriteAll(HANDLE file, std::string_view content)
{
    while (!content.empty()) {
        DWORD written = 0;
        // WriteFile takes a DWORD count, so content goes in pieces of at most 16 MiB; a write of
        // zero bytes returns false, so the loop cannot spin.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 24));
        if (!::WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) return false;
        content.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::vector<std::string> StaleTemporaries(const std::string& path)
{
    std::vector<std::string> found;
    // The path is used as given, with no link resolved.
    ForEachStale(path, [&](const std::string& stale) { found.push_back(stale); });
    return found;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const OsHandle file = Owned(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    std::string content;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        // A failed read gives nullopt and drops what was read so far.
        if (!::ReadFile(HandleOf(file), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        content.append(buffer, got);
    }
    return content;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* why)
{
    const auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Checked before the stale clean-up, so a refused target leaves its folder untouched.
    if (std::string kind = NonRegularKind(path); !kind.empty())
        return fail("it is " + kind + ", not a regular file: nothing was written");
    ForEachStale(path, [](const std::string& stale) { ::DeleteFileW(WideFromUtf8(stale).c_str()); });

    std::string temporary;
    OsHandle file = CreateTemporary(path, temporary);
    if (!file.Valid()) return fail("no file can be made beside it: " + LastSystemErrorText());
    // The content is on the disk before the name points to it; the replace itself
    // is written through, so it survives a power cut once the call returns.
    std::string failure;
    // FlushFileBuffers puts the content on the disk before the move can make the name point to it.
    if (!WriteAll(HandleOf(file), content) || !::FlushFileBuffers(HandleOf(file)))
        failure = LastSystemErrorText();
    // Closed before the move, because MoveFileExW cannot move a file held open without sharing.
    file.Reset();
    const std::wstring wideTemporary = WideFromUtf8(temporary);
    // Runs only when writing succeeded; MOVEFILE_WRITE_THROUGH makes the call return only once the
    // move itself is on the disk.
    if (failure.empty() && !::MoveFileExW(wideTemporary.c_str(), WideFromUtf8(path).c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = LastSystemErrorText();
    if (!failure.empty()) {
        ::DeleteFileW(wideTemporary.c_str());
        return fail(std::move(failure));
    }
    return true;
}

bool ReplaceFileUnflushed(const std::string& path, std::string_view content)
{
    // The same refusal as WriteFileAtomically, but with no reason given.
    if (!NonRegularKind(path).empty()) return false;
    ForEachStale(path, [](const std::string& stale) { ::DeleteFileW(WideFromUtf8(stale).c_str()); });

    std::string temporary;
    OsHandle file = CreateTemporary(path, temporary);
    if (!file.Valid()) return false;
    const bool written = WriteAll(HandleOf(file), content);
    file.Reset();
    const std::wstring wideTemporary = WideFromUtf8(temporary);
    // No flush and no write-through, so after a power cut the file may hold its older content.
    if (!written ||
        !::MoveFileExW(wideTemporary.c_str(), WideFromUtf8(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(wideTemporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
