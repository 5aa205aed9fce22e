/*
 * Tests ReplacementFile and MayWriteFile in a temporary folder that starts with a.txt holding
 * "alt\r\n". They check that the target changes only at Commit and that keep_old appends. They
 * check that a write failing half-way, or a refused open, leaves the old bytes and no extra name
 * in the folder. They also check that two writers each leave a whole file, and that mode and owner
 * carry over to the new file.
 */
#include "platform/text/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/fs/testing/temp_folder.h"
#include "platform/text/testing/write_limit.h"

namespace platform::text {
namespace {

namespace stdfs = std::filesystem;

class ReplacementFileTest : public ::testing::Test {
 protected:
  // Every test starts from the same old bytes, so it can see whether they survived.
  ReplacementFileTest() { folder_.WriteFile("a.txt", "alt\r\n"); }

  // The names in the folder, to see that no temporary file stays behind.
  std::vector<std::string> Names() const {
    // Compared with {"a.txt"} after a commit or a failure: a temporary file left behind would show
    // up as a second name.
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::TempFolder folder_;
  const std::string path_ = folder_ / "a.txt";
};

TEST_F(ReplacementFileTest, ReplacesTheFileOnlyOnCommit) {
  ReplacementFile file;
  ASSERT_TRUE(file.Open(path_));
  // Write takes UTF-8; after Commit the "ä" must be stored as the single Windows-1252 byte E4,
  // while before Commit the old bytes are still there.
  ASSERT_TRUE(file.Write("Zähler\r\n"));
  EXPECT_EQ(folder_.ReadFile("a.txt"), "alt\r\n");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(folder_.ReadFile("a.txt"), "Z\xe4hler\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(ReplacementFileTest, KeepingTheOldContentsAppendsToThem) {
  ReplacementFile file;
  ASSERT_TRUE(file.Open(path_, true));
  ASSERT_TRUE(file.Write("neu\r\n"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(folder_.ReadFile("a.txt"), "alt\r\nneu\r\n");
}

TEST_F(ReplacementFileTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile) {
  {
    ReplacementFile file;
    ASSERT_TRUE(file.Open(path_));
    // A soft limit of 16 bytes makes the 100-byte write stop part-way with EFBIG. Leaving the
    // block ends both the limit and the uncommitted ReplacementFile, which must then remove its
    // temporary file.
    const testing::WriteLimit limit(16);
    EXPECT_FALSE(file.Write(std::string(100, 'x')));
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(folder_.ReadFile("a.txt"), "alt\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(ReplacementFileTest, TwoWritersOfOneFileDoNotSpoilEachOther) {
  // Each has a temporary file of its own: the file holds what one of them wrote, whole.
  ReplacementFile first;
  ReplacementFile second;
  ASSERT_TRUE(first.Open(path_));
  ASSERT_TRUE(first.Write("erster\r\n"));
  // The second writer opens before the first commits, so both temporary files exist at once; each
  // Commit renames a complete file over the target, and the later one wins.
  ASSERT_TRUE(second.Open(path_));
  ASSERT_TRUE(second.Write("zweiter\r\n"));
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(folder_.ReadFile("a.txt"), "erster\r\n");
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(folder_.ReadFile("a.txt"), "zweiter\r\n");
}

TEST_F(ReplacementFileTest, AReadOnlyFileIsRefusedAlsoForRoot) {
  // Mode 0444 must be refused also when the tests run as root, whom access() alone would let
  // write. A file that does not exist still counts as writable.
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  EXPECT_FALSE(MayWriteFile(path_));
  ReplacementFile file;
  EXPECT_FALSE(file.Open(path_));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(folder_.ReadFile("a.txt"), "alt\r\n");
  EXPECT_TRUE(MayWriteFile(folder_ / "fehlt.txt"));
}

TEST_F(ReplacementFileTest, TheNewFileKeepsModeAndOwnerOfTheOldOne) {
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  // Only root can give a file another owner, so the owner is checked only then; the mode is
  // checked always.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path_.c_str(), 4321, 4322), 0);
  }
  ReplacementFile file;
  ASSERT_TRUE(file.Open(path_));
  ASSERT_TRUE(file.Write("neu"));
  ASSERT_TRUE(file.Commit());

  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  // A new file gets the usual mode of a data file; a moved one the mode it is given.
  ReplacementFile created;
  // A missing target would start from mode 0644; SetMode overrides that with 0600.
  ASSERT_TRUE(created.Open(folder_ / "neu.txt"));
  ASSERT_TRUE(created.SetMode(0600));
  ASSERT_TRUE(created.Commit());
  ASSERT_EQ(::stat((folder_ / "neu.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace platform::text
