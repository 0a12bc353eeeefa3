#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "tests/support/temp_dir.h"

// What the writer may replace, on every system: a regular file or a new name, never
// a folder (nor, where the system has them, a device or a FIFO).
TEST(AtomicFileTarget, WritesAFileOrANewNameAndRefusesAFolder)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("report.xml");
    std::string why;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "one", &why)) << why;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "two", &why)) << why;
    EXPECT_EQ(testsupport::ReadTextFile(file), "two");

    const std::string folder = dir.File("results");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(platform::WriteFileAtomically(folder, "<testsuites/>", &why));
    EXPECT_EQ(why, "it is a folder, not a regular file: nothing was written");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 2u) << "no temporary file is left beside it";
}
