#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/signlink.h"
#include "tests/support/paths.h"

namespace {

namespace fs = std::filesystem;

// The header is installed and zipped as written, so its macros must state the
// version the programs and packages carry.
TEST(Version, TheHeaderStatesTheProjectVersion)
{
    EXPECT_STREQ(SIGNLINK_VERSION, SIGN_VERSION);
    const std::string parts = std::to_string(SIGNLINK_VERSION_MAJOR) + "." +
                              std::to_string(SIGNLINK_VERSION_MINOR) + "." +
                              std::to_string(SIGNLINK_VERSION_PATCH);
    EXPECT_EQ(parts, SIGN_VERSION);
    EXPECT_EQ(SIGNLINK_VERSION_NUMBER,
              SIGNLINK_VERSION_MAJOR * 10000 + SIGNLINK_VERSION_MINOR * 100 + SIGNLINK_VERSION_PATCH);
}

// libsignlink.so -> libsignlink.so.1 (the SONAME, which stays 1) -> the file named
// after the project version.
TEST(Version, TheLibraryFileCarriesTheProjectVersionAndTheSonameStaysOne)
{
    const fs::path link = testsupport::BinDir() + "/libsignlink.so";
    ASSERT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(fs::read_symlink(link).string(), "libsignlink.so.1");
    EXPECT_EQ(fs::canonical(link).filename().string(), std::string("libsignlink.so.") + SIGN_VERSION);
}

}  // namespace
