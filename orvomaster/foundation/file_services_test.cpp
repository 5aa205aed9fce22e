/*
 * Tests the file helpers against a fresh start folder per test, whose log receives error lines
 * stamped with the fixture's fixed clock. IfExistFile and IfExistPath are checked for
 * case-insensitive names, wildcards, the trailing backslash that marks a folder, and empty files
 * being treated as absent. ShellDateiOperation is checked for moves, lists, patterns, error codes
 * and moves across file systems. fDateiInfo is checked for a creation time shifted to standard
 * time, and DoppelNullAnhaengen for writing its result back. Each check reads the file system or
 * the log directly rather than trusting the function it checks.
 */
#include "orvomaster/foundation/file_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/file_system.h"
#include "platform/text/testing/write_limit.h"
#include "platform/text/vb_file.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using namespace std::string_literals;

// A start folder with the Mandant's database folder .\DB005\ for the log, the clock at
// 10.12.2026 06:38:46.
class FileServicesTest : public ::testing::Test {
 protected:
  // Looks at the disk directly, not through the functions under test, so it can show that
  // IfExistFile removed an empty file.
  bool Exists(const std::string& name) const { return std::filesystem::exists(start_ / name); }

  MandantStartFolder start_{"005"};
};

TEST_F(FileServicesTest, IfExistFile) {
  start_.WriteFile("voll.txt", "x");
  start_.WriteFile("leer.txt", "");
  // The file was written as "voll.txt", so a match here shows the name is compared without regard
  // to case.
  EXPECT_TRUE(IfExistFile(".\\VOLL.txt"));
  EXPECT_FALSE(IfExistFile(".\\leer.txt"));
  EXPECT_FALSE(Exists("leer.txt"));  // an empty file is cleared away
  // Neither a found file nor an empty one writes anything to the log.
  EXPECT_EQ(start_.Log(), "");

  // An empty name fails quietly, unlike a missing file below.
  EXPECT_FALSE(IfExistFile(""));
  EXPECT_EQ(start_.Log(), "");

  EXPECT_FALSE(IfExistFile(".\\fehlt.txt"));
  EXPECT_FALSE(LetzterFehler.empty());
  // The failed call sets LetzterFehler, and the log line joins the fixed clock's stamp, the
  // function name, that message and the name asked for, ending in CRLF.
  EXPECT_EQ(start_.Log(), "10.12.26 06:38:46 \tFehler in IfExistFile : " + LetzterFehler +
                              "DName=.\\fehlt.txt\r\n");
  // FreeFile still offering number 1 shows that the failed check left no file number open.
  EXPECT_EQ(platform::text::FreeFile(), 1);  // nothing left open
}

TEST_F(FileServicesTest, IfExistPathSeesFilesNotFolders) {
  start_.WriteFile("Daten/werte.csv", "1");
  // Leer holds only the subfolder Unter, so "Leer\" has no file of its own and counts as absent.
  start_.WriteFile("Leer/Unter/.keep", "");
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {".\\Daten", false},       {".\\Daten\\", true},        {".\\daten\\WERTE.CSV", true},
      {".\\Daten\\*.csv", true}, {".\\Daten\\w?rte.*", true}, {".\\Daten\\*.txt", false},
      {".\\Leer\\", false},      {".\\Fehlt\\", false},       {"", false},
  };
  // Streaming the path names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(IfExistPath(c.path), c.exists) << c.path;
}

TEST_F(FileServicesTest, LoggingInsideADirLoopLeavesTheLoopAlone) {
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) start_.WriteFile(name, "x");
  std::vector<std::string> seen;
  // Dir keeps its search between calls, so the LogSchreiben inside the loop must not start a
  // search of its own; all three names in order show it did not.
  for (std::string name = platform::fs::Dir(".\\*.dat"); !name.empty();
       name = platform::fs::Dir()) {
    seen.push_back(name);
    LogSchreiben("gefunden " + name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

TEST_F(FileServicesTest, FreieDateiNrAndCurrentFolder) {
  EXPECT_EQ(FreieDateiNr(), 1);
  platform::text::Open(".\\x.txt", platform::text::OpenMode::kOutput, 1);
  // Number 1 is taken, so the lowest free number is 2.
  EXPECT_EQ(FreieDateiNr(), 2);
  // Closing 1 leaves no number in use after the test.
  platform::text::Close(1);
  EXPECT_EQ(GetAktuellesVerzeichnis(), std::filesystem::current_path().string());
}

TEST_F(FileServicesTest, DoppelNullAnhaengen) {
  const struct {
    std::string text, result;
  } cases[] = {
      {"a", "a\0\0"s},
      {"a\0"s, "a\0\0"s},
      {"a\0\0"s, "a\0\0"s},
      {"", "\0\0"s},
  };
  // Each case is taken by copy, so the write-back changes the copy and the const table stays as
  // declared.
  for (auto c : cases) {
    EXPECT_EQ(DoppelNullAnhaengen(c.text), c.result);
    // The argument is a reference and receives the result; a text already ending in one or two
    // nulls is filled up to two, never beyond.
    EXPECT_EQ(c.text, c.result);  // written back
  }
}

TEST_F(FileServicesTest, ShellDateiOperationMovesIntoANewFolderAndReplaces) {
  start_.WriteFile("Senden/mail1.txt", "neu");
  start_.WriteFile("Senden/Save/mail1.txt", "alt");
  std::string source = ".\\Senden\\mail1.txt";
  // 0 is success; the existing target "alt" is replaced.
  EXPECT_EQ(ShellDateiOperation(source, ".\\Senden\\Save\\mail1.txt"), 0);
  // The source string itself comes back double-null terminated.
  EXPECT_EQ(source, ".\\Senden\\mail1.txt\0\0"s);
  EXPECT_FALSE(Exists("Senden/mail1.txt"));
  EXPECT_EQ(start_.ReadFile("Senden/Save/mail1.txt"), "neu");

  start_.WriteFile("Senden/mail2.txt", "zwei");
  source = ".\\Senden\\mail2.txt";
  // The missing folders Archiv and 2026 are created for the target.
  EXPECT_EQ(ShellDateiOperation(source, ".\\Archiv\\2026\\mail2.txt"), 0);
  EXPECT_EQ(start_.ReadFile("Archiv/2026/mail2.txt"), "zwei");
}

TEST_F(FileServicesTest, ShellDateiOperationTakesListsAndPatterns) {
  start_.WriteFile("a.log", "a");
  start_.WriteFile("b.log", "b");
  start_.WriteFile("c.txt", "c");
  std::string source = ".\\*.log";
  // The trailing backslash makes the target a folder; c.txt does not match the pattern and stays.
  EXPECT_EQ(ShellDateiOperation(source, ".\\Alt\\"), 0);
  EXPECT_EQ(start_.ReadFile("Alt/a.log"), "a");
  EXPECT_EQ(start_.ReadFile("Alt/b.log"), "b");

  source = ".\\c.txt\0.\\Alt\\a.log\0"s;
  // The sources are separated by nulls.
  EXPECT_EQ(ShellDateiOperation(source, ".\\Neu"), 0);  // several files: a folder
  EXPECT_EQ(start_.ReadFile("Neu/c.txt"), "c");
  EXPECT_EQ(start_.ReadFile("Neu/a.log"), "a");

  source = ".\\fehlt.txt";
  EXPECT_EQ(ShellDateiOperation(source, ".\\Neu\\"), ENOENT);
  source = ".\\*.fehlt";
  // A pattern with no match fails like a missing file.
  EXPECT_EQ(ShellDateiOperation(source, ".\\Neu\\"), ENOENT);
}

TEST_F(FileServicesTest, ShellDateiOperationThatFailsLeavesTheTargetFile) {
  // A folder cannot take the place of a file: the move fails and the file stays.
  start_.WriteFile("Senden/Ordner/x.txt", "x");
  start_.WriteFile("Save/Ordner", "alt");
  std::string source = ".\\Senden\\Ordner";
  EXPECT_EQ(ShellDateiOperation(source, ".\\Save\\Ordner"), ENOTDIR);
  EXPECT_EQ(start_.ReadFile("Save/Ordner"), "alt");
  EXPECT_EQ(start_.ReadFile("Senden/Ordner/x.txt"), "x");
}

// The names in a folder of the start folder.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST_F(FileServicesTest, ShellDateiOperationAcrossFileSystemsReplacesOnlyACompleteCopy) {
  // The shared-memory file system stands for another disk.
  char other_disk[] = "/dev/shm/orvo_move_XXXXXX";
  // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
  if (::mkdtemp(other_disk) == nullptr) GTEST_SKIP() << "no /dev/shm";
  struct stat here;
  struct stat there;
  ASSERT_EQ(::stat(start_.path().c_str(), &here), 0);
  ASSERT_EQ(::stat(other_disk, &there), 0);
  // On the same device a move needs no copy, so the copy path this test is for would go unchecked.
  if (here.st_dev == there.st_dev) {
    std::filesystem::remove_all(other_disk);
    GTEST_SKIP() << "/dev/shm is on the same file system";
  }
  const std::string mail = std::string(other_disk) + "/mail.txt";
  std::ofstream(mail, std::ios::binary) << std::string(1000, 'n');
  // A mode other than the default, to be found again on the moved file.
  ASSERT_EQ(::chmod(mail.c_str(), 0640), 0);
  start_.WriteFile("Save/mail.txt", "alt");

  // A copy that fails half-way (as on a full disk) leaves target and source as they were.
  std::string source = mail;
  {
    // For this scope writes stop after 100 bytes, so copying the 1000-byte file fails with EFBIG.
    const platform::text::testing::WriteLimit limit(100);
    EXPECT_EQ(ShellDateiOperation(source, ".\\Save\\mail.txt"), EFBIG);
  }
  EXPECT_EQ(start_.ReadFile("Save/mail.txt"), "alt");
  EXPECT_TRUE(std::filesystem::exists(mail));
  // No partly written file is left beside the target.
  EXPECT_EQ(Names(start_ / "Save"), std::vector<std::string>{"mail.txt"});

  source = mail;
  EXPECT_EQ(ShellDateiOperation(source, ".\\Save\\mail.txt"), 0);
  EXPECT_EQ(start_.ReadFile("Save/mail.txt"), std::string(1000, 'n'));
  EXPECT_FALSE(std::filesystem::exists(mail));
  EXPECT_EQ(Names(start_ / "Save"), std::vector<std::string>{"mail.txt"});
  struct stat moved;
  ASSERT_EQ(::stat((start_ / "Save/mail.txt").c_str(), &moved), 0);
  // 07777 masks all permission bits, including set-id and sticky; the copy carries 0640 over.
  EXPECT_EQ(moved.st_mode & 07777, 0640u);

  // A folder moves the same way.
  std::filesystem::create_directories(std::string(other_disk) + "/Ordner");
  std::ofstream(std::string(other_disk) + "/Ordner/a.txt") << "a";
  source = std::string(other_disk) + "/Ordner";
  EXPECT_EQ(ShellDateiOperation(source, ".\\Save\\Ordner"), 0);
  EXPECT_EQ(start_.ReadFile("Save/Ordner/a.txt"), "a");
  EXPECT_FALSE(std::filesystem::exists(source.c_str()));
  std::filesystem::remove_all(other_disk);
}

TEST_F(FileServicesTest, fDateiInfoGivesTheCreationTimeOnStandardTime) {
  vb::ResetClock();
  start_.WriteFile("logger.dat", "x");
  // tm starts at 7, so a later check can tell whether the call wrote it.
  int32_t tm = 7;
  const vb::Variant created = fDateiInfo(".\\logger.dat", tm);
  ASSERT_EQ(created.Type(), vb::vbDate);

  // The file was made just now: its time is now, less the summer-time hour in summer.
  const int32_t now = DateToTm(vb::Variant(vb::Now()));
  const int32_t expected = now - GetSommerzeitOffset(vb::Variant(vb::Now()));
  // Within 5, as the file is made a moment before Now is read.
  EXPECT_NEAR(tm, expected, 5);
  int32_t copy = tm;
  // TmToDate is given a copy, so tm is not touched by the check.
  EXPECT_EQ(created, TmToDate(copy));

  tm = 7;
  EXPECT_TRUE(fDateiInfo(".\\fehlt.dat", tm).IsEmpty());
  // A missing file gives an empty Variant and leaves tm as it was.
  EXPECT_EQ(tm, 7);
}

}  // namespace
}  // namespace orvo
