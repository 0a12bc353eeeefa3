/*
 * Resolves the test folders from environment variables and falls back to the running program's
 * folder; a variable that is unset or empty counts as absent.
 */
#include "tests/support/paths.h"

#include <cstdlib>
#include <filesystem>

#include "platform/self_path.h"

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
    return platform::DirectoryOf(platform::SelfPath());
}

std::string DataDir()
{
    if (std::string dir = FromEnvironment("SIGN_DATA_DIR"); !dir.empty()) return dir;
    return BinDir();
}

}  // namespace testsupport
