/*
 * Checks FolderLock: only one holder at a time per folder, Busy for others until the holder
 * unlocks or is destroyed, and Unavailable for a folder that does not exist.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using platform::FolderLock;

TEST(FolderLock, OneHolderAtATimeUntilItLetsGo)
{
    testsupport::TempDir dir;
    FolderLock first;
    FolderLock second;
    EXPECT_EQ(first.TryLock(dir.Path()), FolderLock::Result::Held);
    EXPECT_EQ(second.TryLock(dir.Path()), FolderLock::Result::Busy);
    EXPECT_FALSE(second.IsHeld());
    first.Unlock();
    EXPECT_EQ(second.TryLock(dir.Path()), FolderLock::Result::Held);
    {
        // gone now holds the lock; at the closing brace gone is destroyed, which releases it, so
        // first takes it next.
        const FolderLock gone = std::move(second);  // the holder moves, the lock stays
        EXPECT_EQ(first.TryLock(dir.Path()), FolderLock::Result::Busy);
    }
    EXPECT_EQ(first.TryLock(dir.Path()), FolderLock::Result::Held);
}

TEST(FolderLock, AFolderThatIsNotThereHoldsNothing)
{
    testsupport::TempDir dir;
    FolderLock lock;
    EXPECT_EQ(lock.TryLock(dir.File("absent")), FolderLock::Result::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}

}  // namespace
