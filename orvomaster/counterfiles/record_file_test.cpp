/*
 * Tests RecordFile's opening, zero-filled reads and extending writes on real files in a temporary
 * folder, and ReplacingFile's commit, discard and failed-flush paths.
 */
#include "orvomaster/counterfiles/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/replacing_file.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

TEST(RecordFileTest, OpeningAMissingFileFailsAndCreatesNothing) {
  platform::fs::TempFolder dir;
  RecordFile datei;
  try {
    datei.Open(dir / "fehlt.orvo", true);
    FAIL() << "opened a missing file";
  } catch (const platform::vb::VbError& e) {
    EXPECT_EQ(e.Number(), 53);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "fehlt.orvo"));
}

TEST(RecordFileTest, ReadsZerosPastTheEndAndWritesPastItExtendWithZeros) {
  platform::fs::TempFolder dir;
  dir.WriteFile("a.bin", "abc");
  RecordFile datei;
  datei.Open(dir / "a.bin", true);
  // "abc" has 3 bytes, so the fourth byte of record 1 lies past the end and reads as zero, and
  // record 3, starting at byte 8, is all zeros.
  EXPECT_EQ(datei.ReadRecord(1, 4), std::string("abc\0", 4));
  EXPECT_EQ(datei.ReadRecord(3, 4), std::string(4, '\0'));
  datei.WriteRecord(3, "wxyz");
  // Writing record 3 at byte 8 grows the 3-byte file to 8 + 4 = 12 bytes, with bytes 3 to 7 zero.
  EXPECT_EQ(datei.Length(), 12);
  datei.Close();
  EXPECT_EQ(dir.ReadFile("a.bin"), std::string("abc\0\0\0\0\0wxyz", 12));
}

TEST(ReplacingFileTest, TargetChangesOnlyOnCommit) {
  platform::fs::TempFolder dir;
  dir.WriteFile("z.orvo", "alt");
  {
    ReplacingFile neu(dir / "z.orvo");
    neu.file().WriteAt(0, "neu");
  }
  // The first ReplacingFile was destroyed without Commit, so the target keeps its bytes.
  EXPECT_EQ(dir.ReadFile("z.orvo"), "alt");
  {
    ReplacingFile neu(dir / "z.orvo");
    // CopyFrom appends at the new file's length, 0 here, so "alt" fills bytes 0 to 2 before "+neu"
    // goes at byte 3.
    neu.CopyFrom(dir / "z.orvo");
    neu.file().WriteAt(3, "+neu");
    neu.Commit();
  }
  EXPECT_EQ(dir.ReadFile("z.orvo"), "alt+neu");
  int dateien = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++dateien;
  EXPECT_EQ(dateien, 1) << "no temporary file stays behind";
}

TEST(ReplacingFileTest, AFailedFlushLeavesTheOldFile) {
  platform::fs::TempFolder dir;
  dir.WriteFile("z.orvo", "alt");
  ReplacingFile neu(dir / "z.orvo");
  neu.file().WriteAt(0, "neu");
  // With no changing call allowed, the Sync of Commit's flush fails with EIO, so Commit raises
  // before the rename.
  testing::StoppingSeam stopp(0);
  EXPECT_THROW(neu.Commit(), platform::vb::VbError);
  EXPECT_EQ(dir.ReadFile("z.orvo"), "alt");
}

}  // namespace
}  // namespace orvo
