/*
 * Checks that platform::SelfPath reports the resolved file of the running executable, that a
 * function inside a shared library reports that library's file, and how DirectoryOf takes the
 * directory part of a path.
 */
#include "platform/self_path.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include "tests/support/paths.h"

extern "C" const char* ProbeSelfPath();

namespace {

// Resolves symlinks so both sides compare as canonical paths; if realpath fails, the path is
// returned as given.
std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

TEST(SelfPath, NamesTheExecutableThatHoldsTheCode)
{
    EXPECT_EQ(platform::SelfPath(), RealPath("/proc/self/exe"));
}

TEST(SelfPath, NamesTheSharedLibraryThatHoldsTheCode)
{
    EXPECT_EQ(std::string(ProbeSelfPath()), RealPath(testsupport::BinDir() + "/libself_path_probe.so"));
}

TEST(SelfPath, DirectoryOf)
{
    const std::pair<const char*, const char*> table[] = {
        {"/opt/sign/lib/libsignlink.so", "/opt/sign/lib"},
        {"/libsignlink.so", "/"},
        {"/opt/sign/", "/opt"},
        {"libsignlink.so", "."},
        {"a/b", "a"},
        {"/", "/"},
    };
    for (auto [path, directory] : table) EXPECT_EQ(platform::DirectoryOf(path), directory) << path;
}

}  // namespace
