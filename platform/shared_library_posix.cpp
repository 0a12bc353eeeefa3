/*
 * Implements SharedLibrary with dlopen, dlsym, dlinfo and dlclose, and names library files in the
 * lib*.so form.
 */
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>

#include "platform/shared_library.h"

namespace platform {

std::optional<SharedLibrary> SharedLibrary::Load(const std::string& path, std::string& error)
{
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
    // first call. RTLD_LOCAL keeps this library's symbols from serving libraries loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : ("cannot load " + path);
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

void SharedLibrary::Unload(void* handle)
{
    if (handle) ::dlclose(handle);
}

std::string SharedLibraryFileName(std::string_view name) { return "lib" + std::string(name) + ".so"; }

std::string InstalledLibraryName(std::string_view name, int major)
{
    // For ("foo", 2) this gives "libfoo.so.2".
    return SharedLibraryFileName(name) + "." + std::to_string(major);
}

void* SharedLibrary::Symbol(const char* name) const { return ::dlsym(handle_, name); }

std::string SharedLibrary::Path() const
{
    link_map* map = nullptr;
    if (::dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    // realpath resolves a relative or symlinked l_name; the unique_ptr frees its malloc'd result,
    // and l_name itself is the fallback.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(map->l_name, nullptr), &std::free);
    return real ? std::string(real.get()) : std::string(map->l_name);
}

}  // namespace platform
