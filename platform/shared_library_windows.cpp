/*
 * Implements SharedLibrary with LoadLibraryW, GetProcAddress and FreeLibrary, converting UTF-8
 * paths to UTF-16 for the wide API.
 */
#include <windows.h>

#include <vector>

#include "platform/shared_library.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace platform {

std::optional<SharedLibrary> SharedLibrary::Load(const std::string& path, std::string& error)
{
    HMODULE module = ::LoadLibraryW(WideFromUtf8(path).c_str());
    if (!module) {
        // The last error is read first, before the message is built, and both its text and its
        // number go into the message.
        const Error why = LastSystemError();
        error = "cannot load " + path + ": " + why.what + " (error " + std::to_string(why.code) + ")";
        return std::nullopt;
    }
    return SharedLibrary(reinterpret_cast<void*>(module));
}

void SharedLibrary::Unload(void* handle)
{
    if (handle) ::FreeLibrary(static_cast<HMODULE>(handle));
}

std::string SharedLibraryFileName(std::string_view name) { return std::string(name) + ".dll"; }

// The major version is not part of a DLL's name here, so it is ignored.
std::string InstalledLibraryName(std::string_view name, int) { return SharedLibraryFileName(name); }

void* SharedLibrary::Symbol(const char* name) const
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::string SharedLibrary::Path() const
{
    // The buffer starts at MAX_PATH (260) and doubles while GetModuleFileNameW fills it
    // completely, which means the name was cut: 260, 520 … 33280, and a name still cut at that
    // size gives an empty string.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(static_cast<HMODULE>(handle_), buffer.data(),
                                             static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return Utf8FromWide(std::wstring_view(buffer.data(), n));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
