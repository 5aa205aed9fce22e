/*
 * Checks the VB file statements against a fresh temporary folder standing for drive C:, spelling
 * paths with "\" and in other cases to show they resolve to the names on disk. The cases cover
 * wildcard matching, the byte order of results, the one shared Dir search, the VB number each
 * failure raises, and time stamps on the local clock under a fixed TZ. Drive mappings, TZ and the
 * current folder are process-wide; the fixture, ScopedTimeZone and the ChDir test put them back.
 */
#include "platform/fs/file_system.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/fs/path_map.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using vb::ErrorOf;

std::string ReadAll(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Drive C: is a fresh temporary folder holding "Daten".
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and test name keep runs and tests apart; remove_all first clears anything left by a
    // run that stopped before TearDown.
    root_ = stdfs::temp_directory_path() /
            ("orvo_fs_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ / "Daten");
    SetDriveFolder('C', root_.string());
  }
  void TearDown() override {
    ClearDriveFolders();
    stdfs::remove_all(root_);
  }
  void Touch(const std::string& relative, const std::string& content = "x") {
    // The stream is a temporary, so the file is closed and complete when Touch returns.
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  // Every name a search yields, the first from Dir(pattern), the rest from Dir().
  static std::vector<std::string> AllOf(const std::string& pattern, int attributes = kVbNormal) {
    std::vector<std::string> names;
    // The loop stops at the first "", which also ends the search, so the next AllOf starts clean.
    for (std::string name = Dir(pattern, attributes); !name.empty(); name = Dir()) {
      names.push_back(name);
    }
    return names;
  }

  stdfs::path root_;
};

TEST_F(FileSystemTest, DirMatchesPatternsWithoutRegardToCase) {
  Touch("Daten/Z1001_HS01_240101.txt");
  Touch("Daten/z1001_hs01_240102.TXT");
  Touch("Daten/Z1001_HS02_240101.txt");
  Touch("Daten/README");
  Touch("Daten/Z000123001.orvo");
  // A folder whose name matches "*.txt" shows whether folders are left out without kVbDirectory.
  stdfs::create_directory(root_ / "Daten" / "Sub.txt");

  struct Case {
    const char* pattern;
    int attributes;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"C:\\DATEN\\z1001_hs01*.txt", kVbNormal, {"Z1001_HS01_240101.txt", "z1001_hs01_240102.TXT"}},
      // Folders only with kVbDirectory; "*.*" also takes names without a dot.
      {"C:\\daten\\*.*",
       kVbNormal,
       {"README", "Z000123001.orvo", "Z1001_HS01_240101.txt", "Z1001_HS02_240101.txt",
        "z1001_hs01_240102.TXT"}},
      {"C:\\Daten\\*.txt",
       kVbDirectory,
       {"Sub.txt", "Z1001_HS01_240101.txt", "Z1001_HS02_240101.txt", "z1001_hs01_240102.TXT"}},
      {"C:\\Daten\\Z000123???.ORVO", kVbNormal, {"Z000123001.orvo"}},
      {"C:\\Daten\\Z000123??.orvo", kVbNormal, {}},
      // A name without wildcards comes back as it is spelt on disk.
      {"c:\\daten\\readme", kVbNormal, {"README"}},
      // A folder named without trailing "\" is found only as a folder.
      {"C:\\Daten\\sub.txt", kVbNormal, {}},
      {"C:\\Daten\\sub.txt", kVbDirectory, {"Sub.txt"}},
      {"C:\\Fehlt\\*.txt", kVbNormal, {}},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(AllOf(c.pattern, c.attributes), ElementsAreArray(c.expected)) << c.pattern;
  }
}

TEST_F(FileSystemTest, DirOfAFolderWithTrailingBackslashListsIt) {
  Touch("Daten/b.csv");
  Touch("Daten/a.csv");
  stdfs::create_directory(root_ / "Daten" / "DB600");
  // With kVbDirectory, "." and ".." come first because "." sorts below digits and letters.
  EXPECT_THAT(AllOf("C:\\DATEN\\"), ElementsAre("a.csv", "b.csv"));
  EXPECT_THAT(AllOf("C:\\DATEN\\", kVbDirectory),
              ElementsAre(".", "..", "DB600", "a.csv", "b.csv"));
}

TEST_F(FileSystemTest, DirWithoutPatternContinuesUntilDoneThenRaises5) {
  Touch("Daten/a.txt");
  EXPECT_EQ(Dir("C:\\Daten\\*.txt"), "a.txt");
  // The search ends with "", and a Dir() after that raises 5; a pattern matching nothing ends the
  // search on its first call, so Dir() raises 5 there too.
  EXPECT_EQ(Dir(), "");
  EXPECT_EQ(ErrorOf([] { Dir(); }), vb::kErrInvalidCall);
  EXPECT_EQ(Dir("C:\\Daten\\*.none"), "");
  EXPECT_EQ(ErrorOf([] { Dir(); }), vb::kErrInvalidCall);
}

TEST_F(FileSystemTest, KillDeletesWhatMatchesTheWildcards) {
  Touch("Daten/Z000123001.orvo");
  Touch("Daten/Z000123002.ORVO");
  Touch("Daten/Z000123001.dat");
  stdfs::create_directory(root_ / "Daten" / "Z000123009.orvo");

  // The pattern matches both spellings of the extension; the ".dat" file and the folder named like
  // a match are kept.
  Kill("C:\\daten\\z000123???.orvo");
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/Z000123001.orvo"));
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/Z000123002.ORVO"));
  EXPECT_TRUE(stdfs::exists(root_ / "Daten/Z000123001.dat"));
  EXPECT_TRUE(stdfs::is_directory(root_ / "Daten/Z000123009.orvo"));  // folders are left

  // Nothing is left to match, so 53.
  EXPECT_EQ(ErrorOf([] { Kill("C:\\Daten\\Z000123???.orvo"); }), vb::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { Kill("C:\\Fehlt\\*.*"); }), vb::kErrPathNotFound);
  // A folder with a trailing "\" leaves an empty name: 53, and nothing in the folder is deleted,
  // as the next check shows.
  EXPECT_EQ(ErrorOf([] { Kill("C:\\Daten\\"); }), vb::kErrFileNotFound);
  EXPECT_TRUE(stdfs::exists(root_ / "Daten/Z000123001.dat"));
  Kill("C:\\DATEN\\z000123001.DAT");
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/Z000123001.dat"));
}

TEST_F(FileSystemTest, MkDirAndRmDirErrors) {
  MkDir("C:\\Daten\\Z1001");
  EXPECT_TRUE(stdfs::is_directory(root_ / "Daten/Z1001"));
  // The folder exists under another spelling: 75, not 58.
  EXPECT_EQ(ErrorOf([] { MkDir("C:\\DATEN\\z1001"); }), vb::kErrPathFileAccess);
  EXPECT_EQ(ErrorOf([] { MkDir("C:\\Fehlt\\Z1001"); }), vb::kErrPathNotFound);

  Touch("Daten/Z1001/a.txt");
  // Not empty: ENOTEMPTY, raised as 75.
  EXPECT_EQ(ErrorOf([] { RmDir("C:\\Daten\\Z1001"); }), vb::kErrPathFileAccess);
  Kill("C:\\Daten\\Z1001\\*.*");
  RmDir("C:\\daten\\z1001\\");
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/Z1001"));
  EXPECT_EQ(ErrorOf([] { RmDir("C:\\Daten\\Z1001"); }), vb::kErrPathNotFound);
}

TEST_F(FileSystemTest, FileCopyReplacesTheTarget) {
  // The content holds a zero byte, so its length 8 is given explicitly.
  Touch("Daten/Z000123001.orvo", std::string("\x01\x00\xff rest", 8));
  Touch("Daten/Z000123001.sav", "old and longer");
  // The shorter source replaces a longer target, which shows the target is truncated, not
  // overwritten in place.
  FileCopy("C:\\DATEN\\z000123001.orvo", "C:\\Daten\\Z000123001.SAV");
  EXPECT_EQ(ReadAll(root_ / "Daten/Z000123001.sav"), std::string("\x01\x00\xff rest", 8));
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/Z000123001.SAV"));  // the existing name was used

  EXPECT_EQ(ErrorOf([] { FileCopy("C:\\Daten\\fehlt.orvo", "C:\\Daten\\x"); }),
            vb::kErrFileNotFound);
  // The target's folder is missing, so open fails with ENOENT and the parent check gives 76.
  EXPECT_EQ(ErrorOf([] { FileCopy("C:\\Daten\\Z000123001.orvo", "C:\\Fehlt\\x"); }),
            vb::kErrPathNotFound);
  // A copy onto itself must not empty the file.
  EXPECT_NE(ErrorOf([] { FileCopy("C:\\Daten\\Z000123001.orvo", "c:\\daten\\Z000123001.ORVO"); }),
            0);
  EXPECT_EQ(stdfs::file_size(root_ / "Daten/Z000123001.orvo"), 8u);
}

TEST_F(FileSystemTest, NameRenamesAndRefusesAnExistingTarget) {
  Touch("Daten/CompData.mdb", "db");
  Touch("Daten/basis.mdb", "other");
  stdfs::create_directory(root_ / "Save");

  // The target exists under another spelling, so 58 instead of a silent replace.
  EXPECT_EQ(ErrorOf([] { Name("C:\\Daten\\compdata.mdb", "C:\\daten\\BASIS.MDB"); }),
            vb::kErrFileAlreadyExists);
  EXPECT_EQ(ErrorOf([] { Name("C:\\Daten\\fehlt.mdb", "C:\\Daten\\neu.mdb"); }),
            vb::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { Name("C:\\Daten\\compdata.mdb", "C:\\Fehlt\\neu.mdb"); }),
            vb::kErrPathNotFound);
  // The file moves to another folder; "save" finds "Save", while the new name keeps its spelling
  // "Neu.mdb".
  Name("C:\\Daten\\compdata.mdb", "C:\\save\\Neu.mdb");
  EXPECT_EQ(ReadAll(root_ / "Save/Neu.mdb"), "db");
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/CompData.mdb"));
}

TEST_F(FileSystemTest, FileLen) {
  Touch("Daten/Zähler.csv", "12345");
  // Case is ignored for "Ä" too, not only for ASCII letters.
  EXPECT_EQ(FileLen("C:\\DATEN\\ZÄHLER.CSV"), 5);
  EXPECT_EQ(ErrorOf([] { FileLen("C:\\Daten\\fehlt.csv"); }), vb::kErrFileNotFound);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // An unset TZ leaves old_ empty, and the destructor then unsets TZ again.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", old_.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string old_;
};

TEST_F(FileSystemTest, FileDateTimeIsTheLocalWallClock) {
  // A POSIX rule: one hour ahead of UTC in winter, two in summer, as the two cases show.
  ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  Touch("Daten/a.txt");
  const std::string path = (root_ / "Daten/a.txt").string();
  struct Case {
    time_t utc;
    vb::CivilDateTime local;
  };
  const Case cases[] = {
      {1704110400, {2024, 1, 1, 13, 0, 0}},  // 01.01.2024 12:00 UTC, winter time
      {1719835205, {2024, 7, 1, 14, 0, 5}},  // 01.07.2024 12:00:05 UTC, summer time
  };
  for (const auto& c : cases) {
    // Access and change time; the half second on the change time checks that FileDateTime keeps
    // whole seconds: 12:00:05.5 UTC in July reads as 14:00:05.
    const struct timespec times[2] = {{c.utc, 0}, {c.utc, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(vb::CivilFromSerial(FileDateTime("C:\\DATEN\\A.TXT")), c.local) << c.utc;
  }
  EXPECT_EQ(ErrorOf([] { FileDateTime("C:\\Daten\\fehlt.txt"); }), vb::kErrFileNotFound);
}

TEST_F(FileSystemTest, CreationTimeIsTheBirthTimeOrElseTheLastChange) {
  Touch("Daten/a.txt");
  const std::string path = (root_ / "Daten/a.txt").string();
  // The change time moves far back so a birth time near now cannot be mistaken for it.
  const struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};  // 2001
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);

  const vb::VbDate created = FileCreationTime("C:\\Daten\\A.txt");
  const vb::VbDate changed = FileDateTime("C:\\Daten\\A.txt");
  const time_t now = std::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  const vb::VbDate local_now =
      vb::SerialFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
  // Changing the modification time does not move a birth time.
  const bool birth = std::abs(created.serial - local_now.serial) < 60.0 / 86400;
  // A file system without birth times reports the last change instead, so either outcome passes.
  EXPECT_TRUE(birth || created == changed);
  EXPECT_EQ(ErrorOf([] { FileCreationTime("C:\\Daten\\fehlt.txt"); }), vb::kErrFileNotFound);
}

TEST_F(FileSystemTest, ChDirAndCurDir) {
  const std::string before = CurDir();
  ChDir("C:\\DATEN");
  EXPECT_EQ(CurDir(), (root_ / "Daten").string());
  // Daten holds no files yet, so a listing of the new current folder is empty.
  EXPECT_EQ(Dir(".\\"), "");  // relative names now mean the new folder
  Touch("Daten/Orvo.INI");
  // The relative pattern now finds the file just made, spelt as on disk.
  EXPECT_EQ(Dir(".\\orvo.ini"), "Orvo.INI");
  EXPECT_EQ(ErrorOf([] { ChDir("C:\\Fehlt"); }), vb::kErrPathNotFound);
  ChDir(before);
}

TEST(AppPathTest, NamesTheFolderAndNameOfTheRunningProgram) {
  // The test program's own file name, without extension.
  EXPECT_EQ(AppExeName(), "platform_fs_test");
  EXPECT_TRUE(stdfs::is_regular_file(AppPath() + "/" + AppExeName()));
  EXPECT_NE(AppPath().back(), '/');
}

}  // namespace
}  // namespace platform::fs
