/*
 * Exercises the profile functions end to end against real files. It covers Windows-1252 reads cut
 * to the caller's buffer, defaults for missing entries, and writes that keep every other line and
 * rewrite line ends as CR LF. It also covers refused writes, lone CR line ends, read-only files,
 * two processes writing at once, and bare names that go to the Windows folder. Each test runs in
 * its own folder, which is also the current directory, so stored paths such as ".\Orvo.INI" land
 * there.
 */
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ini/ini_path.h"

namespace platform::ini {
namespace {

namespace stdfs = std::filesystem;

// Runs each test in a fresh folder that is also the current directory, as the program's
// start folder is, with no Windows folder set.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = stdfs::current_path();
    // The folder name carries the process id and the test name so that concurrent runs and
    // separate tests do not share files.
    root_ = stdfs::temp_directory_path() /
            ("orvo_ini_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::create_directories(root_);
    stdfs::current_path(root_);
    // Clearing both the setting and ORVO_WINDOWS_DIR means a bare file name finds no Windows
    // folder unless a test sets one.
    SetWindowsFolder("");
    ::unsetenv("ORVO_WINDOWS_DIR");
  }
  void TearDown() override {
    SetWindowsFolder("");
    ::unsetenv("ORVO_WINDOWS_DIR");
    // The previous directory is restored before removal, so the process is not left inside a
    // deleted folder.
    stdfs::current_path(saved_cwd_);
    stdfs::remove_all(root_);
  }

  static void WriteBytes(const stdfs::path& path, const std::string& bytes) {
    // Binary mode writes the bytes as given, so CR LF and Windows-1252 bytes reach the disk
    // unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  stdfs::path saved_cwd_;
  stdfs::path root_;
};

TEST_F(IniFileTest, ReadsWindows1252ValueFromFileFoundWithoutCase) {
  // The literal is split because a hex escape takes every following hex digit, and "b" and "e" are
  // hex digits. The byte 0xE4 is 'ä' in Windows-1252.
  WriteBytes("Orvo.INI",
             "[Orvo]\r\nName = Gr\xE4"
             "ber \r\n");
  std::string buffer = "alter Inhalt";
  // Section, key and file name all differ in case from the file. The trailing blank is trimmed,
  // and 6 counts the characters of "Gräber", which takes 7 bytes in UTF-8. The buffer's old
  // content is replaced.
  EXPECT_EQ(GetPrivateProfileString("ORVO", "name", "", buffer, 255, ".\\orvo.ini"), 6);
  EXPECT_EQ(buffer, "Gräber");
  EXPECT_EQ(ReadIniString("Orvo", "Name", ".\\Orvo.INI"), "Gräber");
}

TEST_F(IniFileTest, ReadsAreCutToTheBufferInCharacters) {
  std::string long_value;
  for (int i = 0; i < 300; ++i) long_value += "\xE4";  // 300 × "ä", one byte each on disk
  WriteBytes("Orvo.INI", "[A]\r\nlang=" + long_value + "\r\n");

  const struct {
    long size;
    long expected_count;
  } cases[] = {{255, 254}, {301, 300}, {400, 300}, {10, 9}, {1, 0}, {0, 0}};
  for (const auto& c : cases) {
    std::string buffer;
    const long n = GetPrivateProfileString("A", "lang", "", buffer, c.size, ".\\Orvo.INI");
    EXPECT_EQ(n, c.expected_count) << "size " << c.size;
    std::string expected;
    for (long i = 0; i < c.expected_count; ++i) expected += "ä";
    EXPECT_EQ(buffer, expected) << "size " << c.size;
  }
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  WriteBytes("Orvo.INI", "[A]\r\nk=v\r\nleer=\r\n");
  const struct {
    const char* section;
    const char* key;
    const char* file;
    const char* expected;
  } cases[] = {
      {"A", "k", ".\\Fehlt.INI", "Vorgabe"},
      {"B", "k", ".\\Orvo.INI", "Vorgabe"},
      {"A", "x", ".\\Orvo.INI", "Vorgabe"},
      {"A", "leer", ".\\Orvo.INI", ""},  // the key is there: its empty value, not the default
      {"A", "k", "", "Vorgabe"},
  };
  for (const auto& c : cases) {
    std::string buffer;
    // The default carries two trailing blanks, which must not reach the buffer. The return value
    // equals the buffer's length here because every expected character is ASCII.
    const long n = GetPrivateProfileString(c.section, c.key, "Vorgabe  ", buffer, 255, c.file);
    EXPECT_EQ(buffer, c.expected) << c.section << "/" << c.key << " in " << c.file;
    EXPECT_EQ(n, static_cast<long>(buffer.size()));
  }
}

TEST_F(IniFileTest, WriteCreatesFileInWindows1252WithCrLf) {
  // The file does not exist yet, so both it and the section are created.
  EXPECT_TRUE(WritePrivateProfileString("Orvo", "Name", "Gräber", ".\\Orvo.INI"));
  // 'ä' is stored as the single Windows-1252 byte, and the line end is CR LF.
  EXPECT_EQ(ReadBytes("Orvo.INI"),
            "[Orvo]\r\nName=Gr\xE4"
            "ber\r\n");
  EXPECT_EQ(ReadIniString("orvo", "NAME", ".\\Orvo.INI"), "Gräber");
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLine) {
  // A hand-edited file: LF line ends, comments, a line the format does not know.
  WriteBytes("Orvo.INI",
             "; Orvo-Einstellungen \xE4\n"
             "[ADOMaster005]\n"
             "MaxDat = 10\n"
             "irgendwas\n"
             "\n"
             "[Orvo]\n"
             "DBPATH005=D:\\DB\n");
  // The key is given in lower case, but the line keeps the file's spelling "MaxDat", and the
  // blanks around "=" are dropped.
  EXPECT_TRUE(WritePrivateProfileString("ADOMaster005", "maxdat", "20", ".\\Orvo.INI"));
  // A new key lands after the last key or unknown line of its section, which puts it before the
  // blank line that closes the section.
  EXPECT_TRUE(WritePrivateProfileString("ADOMaster005", "Autostart", "3", ".\\Orvo.INI"));
  // A missing section is appended after a blank separator line.
  EXPECT_TRUE(WritePrivateProfileString("OrvoMaster005", "OrvoMaster", "2,01", ".\\Orvo.INI"));
  // Every LF line end of the hand-edited file comes back as CR LF, and the comment's 0xE4 byte is
  // kept unchanged.
  EXPECT_EQ(ReadBytes("Orvo.INI"),
            "; Orvo-Einstellungen \xE4\r\n"
            "[ADOMaster005]\r\n"
            "MaxDat=20\r\n"
            "irgendwas\r\n"
            "Autostart=3\r\n"
            "\r\n"
            "[Orvo]\r\n"
            "DBPATH005=D:\\DB\r\n"
            "\r\n"
            "[OrvoMaster005]\r\n"
            "OrvoMaster=2,01\r\n");
}

TEST_F(IniFileTest, WritesThatWouldBreakTheFileOrHaveNoFileFail) {
  WriteBytes("Orvo.INI", "[A]\r\nk=v\r\n");
  const struct {
    const char* section;
    const char* key;
    const char* value;
    const char* file;
  } cases[] = {
      {"A", "k", "zwei\r\nZeilen", ".\\Orvo.INI"},
      {"A", "k", "zwei\nZeilen", ".\\Orvo.INI"},
      {"A", "k=x", "v", ".\\Orvo.INI"},
      {"A", "", "v", ".\\Orvo.INI"},
      {"A]", "k", "v", ".\\Orvo.INI"},
      {"", "k", "v", ".\\Orvo.INI"},
      {"A", "k", "v", ".\\Fehlt\\Orvo.INI"},  // no such folder
      {"A", "k", "v", "win.ini"},             // no Windows folder set
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, c.file))
        << c.section << "/" << c.key << "=" << c.value << " in " << c.file;
  }
  // None of the refused writes touched the file.
  EXPECT_EQ(ReadBytes("Orvo.INI"), "[A]\r\nk=v\r\n");
  // A refused write creates neither the missing folder nor a stray win.ini in the current folder.
  EXPECT_FALSE(stdfs::exists("Fehlt"));
  EXPECT_FALSE(stdfs::exists("win.ini"));
}

TEST_F(IniFileTest, ALoneCrEndsALineAsCrLfAndLfDo) {
  // Mixes lone CR, CR LF and LF line ends, and the file ends in a lone CR.
  WriteBytes("Orvo.INI", "[Orvo]\rDBPATH005=D:\\DB\rMaxDat=10\r\n[Mail]\nServer=x\r");
  EXPECT_EQ(ReadIniString("Orvo", "DBPATH005", ".\\Orvo.INI"), "D:\\DB");
  EXPECT_EQ(ReadIniString("Orvo", "MaxDat", ".\\Orvo.INI"), "10");
  EXPECT_EQ(ReadIniString("Mail", "Server", ".\\Orvo.INI"), "x");
  EXPECT_TRUE(WritePrivateProfileString("Orvo", "MaxDat", "20", ".\\Orvo.INI"));
  // Rewriting turns every line end into CR LF.
  EXPECT_EQ(ReadBytes("Orvo.INI"),
            "[Orvo]\r\nDBPATH005=D:\\DB\r\nMaxDat=20\r\n[Mail]\r\nServer=x\r\n");
}

TEST_F(IniFileTest, AReadOnlyFileIsNeitherChangedNorReplaced) {
  WriteBytes("Orvo.INI", "[A]\r\nk=v\r\n");
  // Mode 0444 removes write permission for everybody.
  ASSERT_EQ(::chmod("Orvo.INI", 0444), 0);
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "neu", ".\\Orvo.INI"));
  // The write is refused even though the entry already holds "v", because
  // WritePrivateProfileString checks permission before comparing.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", ".\\Orvo.INI"));  // the same value
  EXPECT_EQ(ReadBytes("Orvo.INI"), "[A]\r\nk=v\r\n");
  struct stat st;
  ASSERT_EQ(::stat("Orvo.INI", &st), 0);
  // The mode is unchanged too, so the file was not replaced by a new one.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(IniFileTest, TwoProcessesWritingTheSameFileLoseNoEntry) {
  constexpr int kWrites = 60;
  WriteBytes("Orvo.INI", "[Orvo]\r\n");
  // Each process writes keys of its own into the same section, interleaved with the other.
  const auto write_keys = [](const std::string& prefix) {
    for (int i = 0; i < kWrites; ++i) {
      if (!WritePrivateProfileString("Orvo", prefix + std::to_string(i), std::to_string(i),
                                     ".\\Orvo.INI")) {
        return false;
      }
    }
    return true;
  };
  // fork gives two processes, not two threads, so only the lock file beside the profile can keep
  // their rewrites apart.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it runs no exit handlers, and its result travels only in
  // the exit status.
  if (child == 0) ::_exit(write_keys("Kind") ? 0 : 1);
  const bool parent_ok = write_keys("Eltern");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(parent_ok);

  int missing = 0;
  for (int i = 0; i < kWrites; ++i) {
    for (const std::string prefix : {"Kind", "Eltern"}) {
      // 60 keys from each process, 120 in all, must each read back with their own value.
      if (ReadIniString("Orvo", prefix + std::to_string(i), ".\\Orvo.INI") != std::to_string(i)) {
        ++missing;
      }
    }
  }
  EXPECT_EQ(missing, 0);
  // Only the profile and its lock file are left: no temporary file stays behind.
  std::vector<std::string> names;
  // A temporary file left behind by a replaced write would show up in this listing.
  for (const auto& entry : stdfs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Orvo.INI", "Orvo.INI.lock"}));
}

TEST_F(IniFileTest, BareNameIsTheFileInTheWindowsFolder) {
  stdfs::create_directories("windows");
  // 0x80 is '€' in Windows-1252. The file name on disk is upper case, while the calls use
  // "win.ini".
  WriteBytes("windows/WIN.INI", "[intl]\r\nsCurrency=\x80\r\n");
  WriteBytes("win.ini", "[intl]\r\nsCurrency=falsch\r\n");  // the current folder is not it

  // With no Windows folder, the bare name finds nothing, not even the win.ini in the current
  // folder.
  EXPECT_EQ(ReadIniString("intl", "sCurrency", "win.ini", "ohne"), "ohne");

  SetWindowsFolder((root_ / "windows").string());
  EXPECT_EQ(ReadIniString("intl", "sCurrency", "win.ini", "ohne"), "€");
  // The write goes to the same WIN.INI and keeps its existing line.
  EXPECT_TRUE(WritePrivateProfileString("intl", "sDecimal", ",", "win.ini"));
  EXPECT_EQ(ReadBytes("windows/WIN.INI"), "[intl]\r\nsCurrency=\x80\r\nsDecimal=,\r\n");

  SetWindowsFolder("");
  ::setenv("ORVO_WINDOWS_DIR", (root_ / "windows").c_str(), 1);
  // With the setting cleared, ORVO_WINDOWS_DIR names the folder. Section, key and file name are
  // all matched regardless of case.
  EXPECT_EQ(ReadIniString("INTL", "sdecimal", "Win.Ini", "ohne"), ",");
}

}  // namespace
}  // namespace platform::ini
