#include "tests/support/paths.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {
namespace {

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string BinDir()
{
    if (std::string dir = FromEnvironment("SIGN_BIN_DIR"); !dir.empty()) return dir;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string DataDir()
{
    if (std::string dir = FromEnvironment("SIGN_DATA_DIR"); !dir.empty()) return dir;
    return BinDir();
}

}  // namespace testsupport
