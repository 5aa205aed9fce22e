/*
 * Tests the daily log and the two file-append helpers for the Mandant "005" with a fixed clock.
 * Each LogSchreiben call adds one line to a dated file in DB005/LOG005: a timestamp, a TAB, the
 * text in Windows-1252 and CR LF. For the Mandant 1450 the line goes to a table writer instead.
 * Failures lose the line or show up in result codes and LetzterFehler, never as an error to the
 * caller.
 */
#include "orvomaster/foundation/daily_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A start folder holding the Mandant's database folder .\DB005\, with the clock at
// 10.12.2026 06:38:46.
class DailyLogTest : public ::testing::Test {
 protected:
  MandantStartFolder start_{"005"};
};

TEST_F(DailyLogTest, LineGoesToTheDayFileInTheMandantsLogFolder) {
  LogSchreiben("Start");
  LogSchreiben("Zähler gelesen");
  // The clock's date 10.12.2026 names the file 261210ed.log; 'ä' is written as its Windows-1252
  // byte 0xE4.
  EXPECT_EQ(start_.ReadFile("DB005/LOG005/261210ed.log"),
            "10.12.26 06:38:46 \tStart\r\n"
            "10.12.26 06:38:46 \tZ\xE4hler gelesen\r\n");
}

// A text with line breaks (a command-line argument, a message) stays one line of the log,
// and so does a line that goes to the log table instead.
TEST_F(DailyLogTest, ControlCharactersButTabBecomeBlanks) {
  // CR LF become two blanks, so the forged timestamp stays inside the first line.
  LogSchreiben("Start OrvoMaster AUTO\r\n10.12.26 06:38:46 \tgefälscht");
  // The explicit length of 13 keeps the NUL. 0x01, DEL, ESC and NUL become blanks, while TAB
  // stays.
  LogSchreiben(
      std::string("a\x01"
                  "b\x7F"
                  "\x1B[2Jc\0d\te",
                  13));
  LogSchreiben("Fehler bei OeffneBasisMDB V3:   x\rProgramm wird beendet");
  EXPECT_EQ(start_.ReadFile("DB005/LOG005/261210ed.log"),
            "10.12.26 06:38:46 \tStart OrvoMaster AUTO  10.12.26 06:38:46 \tgef\xE4lscht\r\n"
            "10.12.26 06:38:46 \ta b  [2Jc d\te\r\n"
            "10.12.26 06:38:46 \tFehler bei OeffneBasisMDB V3:   x Programm wird beendet\r\n");

  std::vector<std::string> table;
  SetLogTabellenSchreiber([&table](std::string_view line) {
    table.emplace_back(line);
    return true;
  });
  // Only the Mandant 1450 uses the writer; returning true keeps the line out of the file.
  MandantNr = "1450";
  LogSchreiben("eins\nzwei");
  // The empty function removes the writer, so it cannot outlive this test's vector.
  SetLogTabellenSchreiber({});
  EXPECT_EQ(table, std::vector<std::string>{"eins zwei"});
}

TEST_F(DailyLogTest, SuffixAndDateMakeTheFileName) {
  // Without the date the file is just ed.log; a given suffix replaces ed.log.
  LogSchreiben("a", "", false);
  LogSchreiben("b", "abc.txt", true, "yymmdd");
  EXPECT_EQ(start_.ReadFile("DB005/LOG005/ed.log"), "10.12.26 06:38:46 \ta\r\n");
  EXPECT_EQ(start_.ReadFile("DB005/LOG005/261210abc.txt"), "10.12.26 06:38:46 \tb\r\n");
}

TEST_F(DailyLogTest, AMissingDatabaseFolderLosesTheLineSilently) {
  // With no such folder, the log folder cannot be created and the line is dropped without any
  // report.
  DBPath = ".\\Fehlt\\";
  LogSchreiben("verloren");
  EXPECT_EQ(start_.ReadFile("Fehlt/LOG005/261210ed.log"), "");
}

TEST_F(DailyLogTest, AdminLinesOnlyWhileTheSwitchIsOn) {
  LogSchreibenAdmin("leise");
  // Any nonzero value turns detailed logging on.
  LogSchalter[0] = -1;
  LogSchreibenAdmin("laut");
  EXPECT_EQ(start_.ReadFile("DB005/LOG005/261210ed.log"), "10.12.26 06:38:46 \tlaut\r\n");
}

TEST_F(DailyLogTest, TextInDateiSchreibenResultCodes) {
  start_.WriteFile("alt.txt", "alter Inhalt\r\n");
  // neu deletes the file first, and an empty text adds nothing, so the file ends up empty.
  EXPECT_EQ(TextInDateiSchreiben("alt.txt", "", true), 0);
  EXPECT_EQ(start_.ReadFile("alt.txt"), "");  // emptied, and an empty text adds nothing

  EXPECT_EQ(TextInDateiSchreiben(".\\neu.txt", "eins", false), 0);
  EXPECT_EQ(TextInDateiSchreiben(".\\neu.txt", "zwei", false), 0);
  EXPECT_EQ(start_.ReadFile("neu.txt"), "eins\r\nzwei\r\n");

  // -2 means the open failed, here because the folder is missing.
  EXPECT_EQ(TextInDateiSchreiben(".\\Fehlt\\x.txt", "eins", false), -2);
  EXPECT_FALSE(LetzterFehler.empty());
}

TEST_F(DailyLogTest, TextAnDateiAnhaengenReportsThroughLetzterFehler) {
  TextAnDateiAnhaengen(".\\a.txt", "eins");
  EXPECT_EQ(start_.ReadFile("a.txt"), "eins\r\n");
  EXPECT_EQ(LetzterFehler, "");

  TextAnDateiAnhaengen(".\\Fehlt\\a.txt", "eins");
  // rfind from position 0 checks for the prefix only, since the error text after it varies.
  EXPECT_EQ(LetzterFehler.rfind("Fehler beim speichern : .\\Fehlt\\a.txt Error=", 0), 0u)
      << LetzterFehler;
}

}  // namespace
}  // namespace orvo
