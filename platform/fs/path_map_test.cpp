/*
 * Checks drive mapping, case-insensitive resolution against a real folder tree, and Windows-style
 * name comparison and wildcards. Each fixture test builds its own tree under the temporary folder,
 * named by process id and test name so that runs do not collide. It also clears the process-wide
 * drive map before and after.
 */
#include "platform/fs/path_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

class PathMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = stdfs::temp_directory_path() /
            ("orvo_path_map_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::create_directories(root_ / "Daten" / "DB001");
    std::ofstream(root_ / "Daten" / "DB001" / "Orvo.INI") << "x";
    // Drive folders are process-wide, so a mapping left behind by another test would change these
    // results.
    ClearDriveFolders();
  }
  void TearDown() override {
    ClearDriveFolders();
    stdfs::remove_all(root_);
  }
  stdfs::path root_;
};

TEST_F(PathMapTest, BackslashesAndDriveLetters) {
  EXPECT_EQ(ToNativePath(".\\Orvo.INI"), "./Orvo.INI");
  // This holds only while ORVO_DRIVE_C is unset in the environment.
  EXPECT_EQ(ToNativePath("C:\\Daten\\x.log"), "/Daten/x.log");  // no folder set: from the root
  SetDriveFolder('c', "/srv/orvo/c/");
  EXPECT_EQ(ToNativePath("c:\\Daten\\x.log"), "/srv/orvo/c/Daten/x.log");
  // There is no slash after the colon: one is inserted between folder and rest, and the folder's
  // own trailing slash is dropped.
  EXPECT_EQ(ToNativePath("C:Daten"), "/srv/orvo/c/Daten");
  EXPECT_EQ(ToNativePath("D:\\x"), "/x");
}

TEST_F(PathMapTest, DriveFolderFromTheEnvironment) {
  ::setenv("ORVO_DRIVE_E", "/mnt/e", 1);
  EXPECT_EQ(ToNativePath("E:\\a\\b"), "/mnt/e/a/b");
  ::unsetenv("ORVO_DRIVE_E");
}

TEST_F(PathMapTest, FindsANameWhoseCaseDiffers) {
  SetDriveFolder('C', root_.string());
  // Each of the three components differs only in case from the entry on disk, so each takes the
  // entry's own spelling.
  EXPECT_EQ(ResolvePath("C:\\DATEN\\db001\\orvo.ini"), (root_ / "Daten/DB001/Orvo.INI").string());
  // A missing tail is kept as written, so new files can be named.
  EXPECT_EQ(ResolvePath("C:\\daten\\DB001\\Neu\\a.txt"),
            (root_ / "Daten/DB001/Neu/a.txt").string());
  // The trailing backslash survives as a trailing slash.
  EXPECT_EQ(ResolvePath("C:\\daten\\"), (root_ / "Daten").string() + "/");
}

TEST(NamesEqualIgnoringCaseTest, LettersWithUmlauts) {
  // 'Ä' folds to 'ä' just as 'Z' folds to 'z'.
  EXPECT_TRUE(NamesEqualIgnoringCase("ZÄHLER.TXT", "zähler.txt"));
  // 'a' and 'ä' are different letters, not case variants of each other.
  EXPECT_FALSE(NamesEqualIgnoringCase("zahler.txt", "zähler.txt"));
  // A name that is a prefix of the other does not match.
  EXPECT_FALSE(NamesEqualIgnoringCase("a", "ab"));
}

TEST(NameMatchesPatternTest, WindowsWildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // '?' takes exactly one character, so three question marks fit the digits "001" while four or
  // two do not. The case of "" against "*" shows that a star may absorb nothing.
  const Case cases[] = {
      {"Z1001_HS01_240101.txt", "z1001_hs01*.TXT", true},
      {"Z1001_HS01_240101.txt", "*", true},
      {"Z1001_HS01_240101.txt", "*_*_*.txt", true},
      {"Z1001_HS01_240101.txt", "*.csv", false},
      {"Z000123001.orvo", "Z000123???.orvo", true},
      {"Z000123001.orvo", "Z000123????.orvo", false},
      {"Z000123001.orvo", "Z000123??.orvo", false},
      {"MBus_Zähler_1.csv", "mbus_ZÄHLER_*.csv", true},
      {"README", "*.*", true},  // "*.*" also takes a name without a dot
      {"README", "READ*.*", true},
      {"README", "*.txt", false},
      {"a.txt", "a.txt*", true},
      {"ab", "a", false},
      {"", "*", true},
  };
  for (const auto& c : cases) {
    // Streaming the name and pattern shows which case failed.
    EXPECT_EQ(NameMatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

}  // namespace
}  // namespace platform::fs
