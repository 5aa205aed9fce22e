/*
 * Tests the VB file statements with drive C: mapped to a fresh folder. It covers file numbers,
 * Print and Line Input round trips in Windows-1252, line ends split across read chunks, Input with
 * LOF, and Append. It checks the errors of Open and of statements in the wrong mode. It also
 * covers Random records: short reads, growth with zeros, and reading a file with record lengths
 * other than the one it was written with.
 */
#include "platform/text/vb_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/fs/path_map.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::text {
namespace {

namespace stdfs = std::filesystem;

// Drive C: is a fresh temporary folder holding "Daten"; every test closes what it left open.
class VbFileTest : public ::testing::Test {
 protected:
  // The process id and the test name keep folders apart; "Daten" exists because every path used
  // starts there.
  void SetUp() override {
    root_ = stdfs::temp_directory_path() /
            ("orvo_vb_file_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ / "Daten");
    fs::SetDriveFolder('C', root_.string());
  }
  // Reset closes what a test left open before the drive mapping and the folder go away.
  void TearDown() override {
    Reset();
    fs::ClearDriveFolders();
    stdfs::remove_all(root_);
  }
  void WriteBytes(const std::string& relative, const std::string& bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  stdfs::path root_;
};

TEST_F(VbFileTest, FreeFileGivesTheLowestUnusedNumber) {
  EXPECT_EQ(FreeFile(), 1);
  Open("C:\\Daten\\a.txt", OpenMode::kOutput, 1);
  Open("C:\\Daten\\b.txt", OpenMode::kOutput, 2);
  EXPECT_EQ(FreeFile(), 3);
  Close(1);
  // Number 1 is free again although 2 is still open.
  EXPECT_EQ(FreeFile(), 1);
  Close(1);  // closing a number that is not open is no error
  Close();
  EXPECT_EQ(FreeFile(), 1);
}

TEST_F(VbFileTest, PrintWritesWindows1252AndLineInputReadsItBack) {
  const int f = FreeFile();
  Open("C:\\Daten\\Zähler.txt", OpenMode::kOutput, f);
  Print(f, "Zähler 1;5 €");
  Print(f, "");
  Print(f, "ohne Ende", false);
  Close(f);
  // The three Prints give the text with CR LF, a bare CR LF for the empty text, and the last text
  // alone.
  EXPECT_EQ(ReadBytes("Daten/Zähler.txt"), "Z\xe4hler 1;5 \x80\r\n\r\nohne Ende");

  // The upper-case spelling must reach the same file, as the lines read back show.
  Open("C:\\DATEN\\ZÄHLER.TXT", OpenMode::kInput, f);
  // Eof on Input reads ahead to answer, without taking any bytes.
  EXPECT_FALSE(Eof(f));
  EXPECT_EQ(LineInput(f), "Zähler 1;5 €");
  EXPECT_EQ(LineInput(f), "");
  EXPECT_EQ(LineInput(f), "ohne Ende");
  EXPECT_TRUE(Eof(f));
  // The third LineInput took the last bytes, which had no line end, so a fourth raises input past
  // end.
  EXPECT_EQ(vb::ErrorOf([f] { LineInput(f); }), vb::kErrInputPastEnd);
}

TEST_F(VbFileTest, LineInputEndsLinesAtCrLfLfOrCr) {
  // CR LF, LF and a lone CR each end a line; "\r\n\n" ends "vier" and then an empty line, and the
  // last line has no end at all.
  WriteBytes("Daten/a.txt",
             "eins\r\nzwei\ndrei\rvier\r\n\nf\xfc"
             "nf");
  const int f = FreeFile();
  Open("C:\\Daten\\a.txt", OpenMode::kInput, f);
  std::vector<std::string> lines;
  while (!Eof(f)) lines.push_back(LineInput(f));
  EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei", "drei", "vier", "", "fünf"}));
}

TEST_F(VbFileTest, ACrLfSplitByTheReadBufferIsOneLineEnd) {
  // The file is read in 64 KiB pieces; here the CR is the last byte of the first piece.
  const std::string first(65535, 'a');
  WriteBytes("Daten/long.txt", first + "\r\nb\r\n");
  const int f = FreeFile();
  Open("C:\\Daten\\long.txt", OpenMode::kInput, f);
  EXPECT_TRUE(LineInput(f) == first);
  EXPECT_EQ(LineInput(f), "b");
  EXPECT_TRUE(Eof(f));
}

TEST_F(VbFileTest, InputReadsWholeFileWithLof) {
  // These are 9 bytes on disk: LOF gives 9, and Input returns all of them, CR LF included, with E4
  // turned into "ä".
  WriteBytes("Daten/grid.txt", ";3;2;\r\nx\xe4");
  const int f = FreeFile();
  Open("C:\\Daten\\grid.txt", OpenMode::kInput, f);
  EXPECT_EQ(Input(Lof(f), f), ";3;2;\r\nxä");
  EXPECT_TRUE(Eof(f));
  // The whole file was taken, so even one more byte is past the end.
  EXPECT_EQ(vb::ErrorOf([f] { Input(1, f); }), vb::kErrInputPastEnd);
}

TEST_F(VbFileTest, AppendCreatesThenAddsAtTheEnd) {
  const int f = FreeFile();
  for (const char* line : {"a", "b"}) {
    // Each pass opens, prints one line and closes; the second Append opening starts at the end,
    // giving two lines.
    Open("C:\\Daten\\log.txt", OpenMode::kAppend, f);
    Print(f, line);
    Close(f);
  }
  EXPECT_EQ(ReadBytes("Daten/log.txt"), "a\r\nb\r\n");
  // Output empties the file even though nothing is printed.
  Open("C:\\Daten\\log.txt", OpenMode::kOutput, f);  // Output empties it
  Close(f);
  EXPECT_EQ(ReadBytes("Daten/log.txt"), "");
}

TEST_F(VbFileTest, OpenErrors) {
  WriteBytes("Daten/da.txt", "x");
  // da.txt stays open for Input as number 7 through every case: it makes "number in use" fail and
  // is the other opening in the two sharing cases.
  Open("C:\\Daten\\da.txt", OpenMode::kInput, 7);
  struct Case {
    const char* what;
    std::function<void()> open;
    int error;
  };
  // Open raises before it stores an entry in each case, so number 1 stays free; the folder case
  // opens read-only and is refused once fstat sees a directory.
  const std::vector<Case> cases = {
      {"input, file missing", [] { Open("C:\\Daten\\fehlt.txt", OpenMode::kInput, 1); },
       vb::kErrFileNotFound},
      {"input, folder missing", [] { Open("C:\\Fehlt\\a.txt", OpenMode::kInput, 1); },
       vb::kErrPathNotFound},
      {"output, folder missing", [] { Open("C:\\Fehlt\\a.txt", OpenMode::kOutput, 1); },
       vb::kErrPathNotFound},
      {"random read-only, file missing",
       [] { Open("C:\\Daten\\fehlt.orvo", OpenMode::kRandom, 1, 12, OpenAccess::kRead); },
       vb::kErrFileNotFound},
      {"a folder", [] { Open("C:\\Daten", OpenMode::kInput, 1); }, vb::kErrPathFileAccess},
      {"number in use", [] { Open("C:\\Daten\\b.txt", OpenMode::kOutput, 7); },
       vb::kErrFileAlreadyOpen},
      {"number 0", [] { Open("C:\\Daten\\b.txt", OpenMode::kOutput, 0); },
       vb::kErrBadFileNameOrNumber},
      {"number 512", [] { Open("C:\\Daten\\b.txt", OpenMode::kOutput, 512); },
       vb::kErrBadFileNameOrNumber},
      {"record length 0", [] { Open("C:\\Daten\\b.dat", OpenMode::kRandom, 1, 0); },
       vb::kErrBadRecordLength},
      {"open for input, now for output", [] { Open("C:\\DATEN\\DA.TXT", OpenMode::kOutput, 1); },
       vb::kErrFileAlreadyOpen},
      {"open for input, now for append", [] { Open("C:\\Daten\\da.txt", OpenMode::kAppend, 1); },
       vb::kErrFileAlreadyOpen},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::ErrorOf(c.open), c.error) << c.what;
    // Keeps number 1 free for the next case even if a case opened it.
    Close(1);
  }
  EXPECT_EQ(ReadBytes("Daten/da.txt"), "x");  // the refused Output did not empty it
  // Access Read opens without O_CREAT, so the failed open created nothing.
  EXPECT_FALSE(stdfs::exists(root_ / "Daten/fehlt.orvo"));

  // Input and Random may share a file.
  Open("C:\\Daten\\da.txt", OpenMode::kInput, 1);
  // Neither Input nor Random writes sequentially, so the sharing check lets all three openings
  // through; TearDown closes them.
  Open("C:\\Daten\\da.txt", OpenMode::kRandom, 2, 1);
  Open("C:\\Daten\\da.txt", OpenMode::kRandom, 3, 1);
}

TEST_F(VbFileTest, StatementsInTheWrongModeOrOnAClosedNumber) {
  WriteBytes("Daten/in.txt", "x\r\n");
  // One file in each of the modes Input, Output and Random, for the cases below.
  Open("C:\\Daten\\in.txt", OpenMode::kInput, 1);
  Open("C:\\Daten\\out.txt", OpenMode::kOutput, 2);
  Open("C:\\Daten\\r.dat", OpenMode::kRandom, 3, 4);
  // Four bytes, the record length of file 3.
  RecordBuffer record(4);
  struct Case {
    const char* what;
    std::function<void()> action;
    int error;
  };
  // "Put on Output" uses the form without a number, which reads next_record of file 2 and then
  // raises bad file mode in the inner call; number 9 is never opened.
  const std::vector<Case> cases = {
      {"Print on Input", [] { Print(1, "x"); }, vb::kErrBadFileMode},
      {"Print on Random", [] { Print(3, "x"); }, vb::kErrBadFileMode},
      {"Line Input on Output", [] { LineInput(2); }, vb::kErrBadFileMode},
      {"Get on Input", [&] { Get(1, 1, record); }, vb::kErrBadFileMode},
      {"Put on Output", [&] { Put(2, record); }, vb::kErrBadFileMode},
      {"Line Input on a closed number", [] { LineInput(9); }, vb::kErrBadFileNameOrNumber},
      {"LOF of a closed number", [] { Lof(9); }, vb::kErrBadFileNameOrNumber},
      {"EOF of a closed number", [] { Eof(9); }, vb::kErrBadFileNameOrNumber},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::ErrorOf(c.action), c.error) << c.what;
}

TEST_F(VbFileTest, RandomOpenOfAMissingFileCreatesItEmpty) {
  const int f = FreeFile();
  // Random without an Access clause opens read-write and creates the missing file; nothing is
  // written, so it stays 0 bytes.
  Open("C:\\Daten\\Z000123001.orvo", OpenMode::kRandom, f, 12);
  EXPECT_EQ(Lof(f), 0);
  Close(f);
  EXPECT_TRUE(stdfs::exists(root_ / "Daten/Z000123001.orvo"));
  EXPECT_EQ(stdfs::file_size(root_ / "Daten/Z000123001.orvo"), 0u);
}

TEST_F(VbFileTest, LongAndDoubleRecordsRoundTrip) {
  const int f = FreeFile();
  Open("C:\\Daten\\z.orvo", OpenMode::kRandom, f, 12);
  RecordBuffer record(12);
  for (int n = 1; n <= 3; ++n) {
    // Record n holds a long at offset 0 and a double at offset 4, 12 bytes in all; n = 2 stores
    // 1700001800 and 2.5.
    record.PutLong(0, 1700000000 + n * 900);
    record.PutDouble(4, n * 1.25);
    Put(f, n, record);
  }
  // Three records of 12 bytes each.
  EXPECT_EQ(Lof(f), 36);
  Close(f);

  // Reopened Access Read through an upper-case path: Get must work and Put must fail.
  Open("C:\\DATEN\\Z.ORVO", OpenMode::kRandom, f, 12, OpenAccess::kRead);
  Get(f, 2, record);
  EXPECT_EQ(record.GetLong(0), 1700001800);
  EXPECT_EQ(record.GetDouble(4), 2.5);
  // Get of record 2 set next_record to 3.
  Get(f, record);  // without a number: the next record
  EXPECT_EQ(record.GetLong(0), 1700002700);
  EXPECT_EQ(record.GetDouble(4), 3.75);
  // Record 3, bytes 24 to 35, lies wholly within the 36 bytes, so it is not short.
  EXPECT_FALSE(Eof(f));
  // Record 1 and the 12-byte buffer pass RecordOffset; only the missing write access refuses the
  // Put.
  EXPECT_EQ(vb::ErrorOf([&] { Put(f, 1, record); }), vb::kErrPathFileAccess);  // Access Read
}

TEST_F(VbFileTest, GetPastTheEndGivesZerosAndEof) {
  // Six bytes: one whole 4-byte record and half of a second.
  WriteBytes("Daten/r.dat", std::string("\x01\x02\x03\x04\x05\x06", 6));
  const int f = FreeFile();
  Open("C:\\Daten\\r.dat", OpenMode::kRandom, f, 4);
  RecordBuffer record(4);
  Get(f, 1, record);
  // The expected value shows GetLong reading the four bytes lowest first.
  EXPECT_EQ(record.GetLong(0), 0x04030201);
  EXPECT_FALSE(Eof(f));
  Get(f, record);  // half a record: the rest reads as zeros
  EXPECT_EQ(record.Bytes(), std::string("\x05\x06\0\0", 4));
  EXPECT_TRUE(Eof(f));
  record.PutLong(0, -1);
  // Record 100 starts at byte 396, far past the end; nothing is read, so the -1 stored before
  // becomes 0 and EOF stays true.
  Get(f, 100, record);
  EXPECT_EQ(record.GetLong(0), 0);
  EXPECT_TRUE(Eof(f));
  EXPECT_EQ(Lof(f), 6);  // reading does not extend the file
}

TEST_F(VbFileTest, PutPastTheEndExtendsTheFileWithZeros) {
  const int f = FreeFile();
  Open("C:\\Daten\\r.dat", OpenMode::kRandom, f, 4);
  RecordBuffer record(4);
  record.PutLong(0, 7);
  // Record 3 of 4-byte records covers bytes 8 to 11, so the file grows to 12 bytes with zeros for
  // records 1 and 2.
  Put(f, 3, record);
  EXPECT_EQ(Lof(f), 12);
  record.PutLong(0, 8);
  // next_record is 4 after the Put of record 3, so this writes bytes 12 to 15.
  Put(f, record);  // without a number: after the last one written
  Close(f);
  EXPECT_EQ(ReadBytes("Daten/r.dat"),
            std::string(8, '\0') + std::string("\x07\0\0\0\x08\0\0\0", 8));
}

TEST_F(VbFileTest, RecordLengthsOfTheCounterFiles) {
  // Files are created in blocks of 1212 bytes, their header written as 132 bytes and read
  // as 64-byte and 4-byte records.
  const int f = FreeFile();
  Open("C:\\Daten\\z.orvo", OpenMode::kRandom, f, 1212);
  RecordBuffer block(1212);
  // Two blocks of 1212 bytes make a 2424-byte file.
  for (int n = 1; n <= 2; ++n) Put(f, n, block);
  Close(f);
  Open("C:\\Daten\\z.orvo", OpenMode::kRandom, f, 132);
  RecordBuffer header(132);
  // The long at offset 4i holds i + 1, so the header holds the longs 1 to 33.
  for (int i = 0; i < 33; ++i) header.PutLong(static_cast<size_t>(i) * 4, i + 1);
  // Record 1 of length 132 overwrites bytes 0 to 131; the file is already longer, so Put does not
  // shorten it.
  Put(f, 1, header);
  Close(f);
  Open("C:\\Daten\\z.orvo", OpenMode::kRandom, f, 64);
  RecordBuffer sixteen_longs(64);
  // Record 2 of 64 bytes starts at byte 64, where i = 16 holds 17.
  Get(f, 2, sixteen_longs);
  EXPECT_EQ(sixteen_longs.GetLong(0), 17);
  Close(f);
  Open("C:\\Daten\\z.orvo", OpenMode::kRandom, f, 4);
  RecordBuffer one_long(4);
  // Record 33 of 4 bytes starts at byte 128, where i = 32 holds 33.
  Get(f, 33, one_long);
  EXPECT_EQ(one_long.GetLong(0), 33);
  // Still the two blocks: neither the header Put nor the Gets changed the length.
  EXPECT_EQ(Lof(f), 2424);
}

TEST_F(VbFileTest, AShortBufferStillEndsTheFileOnAWholeRecord) {
  const int f = FreeFile();
  Open("C:\\Daten\\r.dat", OpenMode::kRandom, f, 400);
  RecordBuffer one_long(4);
  one_long.PutLong(0, 5);
  // Writes bytes 400 to 403, then pads the file to 800 so that it ends on a whole record.
  Put(f, 2, one_long);
  EXPECT_EQ(Lof(f), 800);
  RecordBuffer too_long(401);
  // 401 exceeds the record length of 400, so this raises before anything is written.
  EXPECT_EQ(vb::ErrorOf([&] { Put(f, 1, too_long); }), vb::kErrBadRecordLength);
  // Record numbers start at 1, so both 0 and -1 raise bad record number.
  EXPECT_EQ(vb::ErrorOf([&] { Get(f, 0, one_long); }), vb::kErrBadRecordNumber);
  EXPECT_EQ(vb::ErrorOf([&] { Put(f, -1, one_long); }), vb::kErrBadRecordNumber);
}

}  // namespace
}  // namespace platform::text
