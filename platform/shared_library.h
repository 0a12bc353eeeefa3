#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A shared library (libX.so, X.dll) loaded at run time; unloaded when the object goes away.
class SharedLibrary {
public:
    // nullopt and a message in `error` when the file cannot be loaded.
    static std::optional<SharedLibrary> Load(const std::string& path, std::string& error);

    SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    SharedLibrary& operator=(SharedLibrary&& other) noexcept
    {
        if (this != &other) {
            Unload(handle_);
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary() { Unload(handle_); }

    // The address of an exported function by its undecorated name, or null.
    void* Symbol(const char* name) const;
    // The full path of the file that was loaded (the loader may have searched for it).
    std::string Path() const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    static void Unload(void* handle);  // nothing for null
    void* handle_ = nullptr;
};

// The file name of shared library `name` as this system writes it: libNAME.so, NAME.dll.
std::string SharedLibraryFileName(std::string_view name);
// The name the system's loader finds an installed copy by: its SONAME libNAME.so.MAJOR
// on POSIX, NAME.dll on Windows.
std::string InstalledLibraryName(std::string_view name, int major);

}  // namespace platform
