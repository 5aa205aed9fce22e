#include "orvomaster/foundation/installation_lock.h"

#include <gtest/gtest.h>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/lock_holder_process.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"

namespace orvo {
namespace {

// A start folder with the database folder .\DB005\; the process's own lock is dropped after
// each test.
class InstallationLockTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseSharedInstallationLock(); }

  MandantStartFolder folder_{"005"};
};

TEST_F(InstallationLockTest, ExclusiveOnlyWhileNoOtherProcessHoldsTheFolder) {
  // Without a shared lock of its own, alone: the hold is taken, and released again.
  { EXPECT_TRUE(ExclusiveInstallationLock(DBPath).Held()); }
  {
    testing::LockHolderProcess other(DBPath);
    ASSERT_TRUE(other.Holding());
    EXPECT_FALSE(ExclusiveInstallationLock(DBPath).Held());

    // With a shared lock of its own: still refused, and the own lock is kept.
    ASSERT_TRUE(TakeSharedInstallationLock(DBPath));
    EXPECT_FALSE(ExclusiveInstallationLock(DBPath).Held());
  }
  // The other process has ended: the own shared lock is upgraded, and held shared again
  // afterwards, so a further process can still join.
  {
    ExclusiveInstallationLock hold(DBPath);
    EXPECT_TRUE(hold.Held());
  }
  testing::LockHolderProcess joining(DBPath);
  EXPECT_TRUE(joining.Holding());
  EXPECT_FALSE(ExclusiveInstallationLock(DBPath).Held());
}

TEST_F(InstallationLockTest, AMissingFolderGivesNoLock) {
  EXPECT_FALSE(TakeSharedInstallationLock(".\\Fehlt\\"));
  EXPECT_FALSE(ExclusiveInstallationLock(".\\Fehlt\\").Held());
}

}  // namespace
}  // namespace orvo
