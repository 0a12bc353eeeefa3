#include <windows.h>

#include <vector>

#include "platform/self_path.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// Internal linkage: its address always lies in the module (DLL or program) that holds this copy.
void Anchor() {}

}  // namespace

std::string SelfPath()
{
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&Anchor), &module))
        return {};
    // A path may be longer than MAX_PATH; grow until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return Utf8FromWide(std::wstring_view(buffer.data(), n));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string DirectoryOf(const std::string& path)
{
    std::string trimmed = path;
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    // Keep the root of a drive ("C:\") whole.
    while (trimmed.size() > 1 && isSeparator(trimmed.back()) && !(trimmed.size() == 3 && trimmed[1] == ':'))
        trimmed.pop_back();
    const auto slash = trimmed.find_last_of("\\/");
    if (slash == std::string::npos) return trimmed.size() == 2 && trimmed[1] == ':' ? trimmed + "\\" : ".";
    if (slash == 0) return trimmed.substr(0, 1);
    if (slash == 2 && trimmed[1] == ':') return trimmed.substr(0, 3);
    return trimmed.substr(0, slash);
}

}  // namespace platform
