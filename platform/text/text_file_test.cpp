/*
 * Tests the text helpers on real files in a folder of their own per process and test. It covers
 * reading each line-end style, Windows-1252 round trips and creating a file on append. It also
 * checks that failing or refused writes keep the old bytes.
 */
#include "platform/text/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/testing/write_limit.h"

namespace platform::text {
namespace {

namespace stdfs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique, so parallel runs do not collide;
    // remove_all clears one left from an earlier run.
    dir_ = stdfs::temp_directory_path() /
           ("orvo_text_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
    path_ = (dir_ / "a.txt").string();
  }
  void TearDown() override { stdfs::remove_all(dir_); }

  void WriteBytes(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string ReadBytes() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  stdfs::path dir_;
  std::string path_;
};

TEST_F(TextFileTest, ReadsCrLfLfAndALoneCrAndALastLineWithoutEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // "a\r\r\nb" gives "a", "" and "b": the lone CR ends the first line and the CR LF an empty one.
  // "" gives no lines and "\r\n" one empty line.
  const std::vector<Case> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\xe4\r\n", {"ä"}},
      {"", {}},
      {"\r\n", {""}},
      {"[Orvo]\rDBPATH=x\r", {"[Orvo]", "DBPATH=x"}},
      {"a\r\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    WriteBytes(c.bytes);
    const auto lines = ReadTextLines(path_);
    ASSERT_TRUE(lines.has_value());
    EXPECT_THAT(*lines, ElementsAreArray(c.lines)) << c.bytes;
  }
}

TEST_F(TextFileTest, WritesWindows1252WithCrLfAndReadsItBack) {
  // "€" must become the Windows-1252 byte 0x80 and "ä" 0xE4, and the empty second line still gets
  // its CR LF.
  ASSERT_TRUE(WriteTextLines(path_, {"Zähler;5 €", ""}));
  EXPECT_EQ(ReadBytes(), "Z\xe4hler;5 \x80\r\n\r\n");
  EXPECT_THAT(*ReadTextLines(path_), ElementsAre("Zähler;5 €", ""));

  ASSERT_TRUE(AppendTextLine(path_, "Größe"));
  EXPECT_THAT(*ReadTextLines(path_), ElementsAre("Zähler;5 €", "", "Größe"));
}

TEST_F(TextFileTest, AppendCreatesAMissingFile) {
  ASSERT_TRUE(AppendTextLine(path_, "x"));
  EXPECT_EQ(ReadBytes(), "x\r\n");
}

TEST_F(TextFileTest, MissingFileReadsAsNothing) {
  EXPECT_FALSE(ReadTextLines((dir_ / "fehlt.txt").string()).has_value());
}

TEST_F(TextFileTest, FailedWriteKeepsTheOldFile) {
  WriteBytes("alt\r\n");
  {
    // The new text is 23 bytes with its CR LF, past the 8-byte limit, so the write fails part-way
    // and the old file must remain.
    const testing::WriteLimit limit(8);
    EXPECT_FALSE(WriteTextLines(path_, {"eine lange neue Zeile"}));
  }
  EXPECT_EQ(ReadBytes(), "alt\r\n");

  // WriteTextLines goes through MayWriteFile, so the refusal holds also for root.
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  EXPECT_FALSE(WriteTextLines(path_, {"neu"}));
  EXPECT_EQ(ReadBytes(), "alt\r\n");

  EXPECT_FALSE(WriteTextLines((dir_ / "fehlt" / "a.txt").string(), {"neu"}));
}

TEST_F(TextFileTest, WriteThroughALinkKeepsTheLink) {
  WriteBytes("alt\r\n");
  const std::string link = (dir_ / "link.txt").string();
  // The ReplacementFile follows the link to its target, so the rename replaces that file and
  // link.txt stays a link.
  stdfs::create_symlink(path_, link);
  ASSERT_TRUE(WriteTextLines(link, {"neu"}));
  EXPECT_TRUE(stdfs::is_symlink(link));
  EXPECT_EQ(ReadBytes(), "neu\r\n");
}

}  // namespace
}  // namespace platform::text
