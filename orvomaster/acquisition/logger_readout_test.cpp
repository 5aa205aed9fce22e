#include "orvomaster/acquisition/logger_readout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"
#include "tests/peers/faults.h"
#include "tests/peers/tolv_frame.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using Positions = std::vector<int>;
using testing::kFirstRecordTm;
using namespace std::chrono_literals;

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

Positions Range(int first, int last) {
  Positions positions;
  for (int s = first; s <= last; ++s) positions.push_back(s);
  return positions;
}

Positions operator+(Positions a, const Positions& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Progress(const std::string& key) {
  return platform::ini::ReadIniString("DatenHolen", key, DatenPath + "T12\\T12.cfg");
}

Rows MinMaxRows() {
  return RawRows(rohdaten, "SELECT Tabelle, DateiNr, MaxTm, HS_SatzNr FROM MinMaxTm");
}

std::string Tm(int64_t k) { return std::to_string(kFirstRecordTm + 900 * k); }

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class LoggerReadoutTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetAcquisitionState(); }
};

TEST_F(LoggerReadoutTest, FirstRunStoresTheMemoryThenOnlyWhatWasAddedThenNothing) {
  testing::LoggerReadoutBasis b(24);
  b.Records(11);
  ASSERT_EQ(b.Run(), 11);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 10));
  EXPECT_EQ(b.Requests(), Range(1, 11));  // nothing stored yet: the whole memory, once
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(10) + "|11"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "11");
  EXPECT_EQ(Progress("PeakLastReadTmASCII"), Tm(10));
  EXPECT_EQ(Progress("PeakLastReadDatumUhrzeitASCII"), "Mo  01.07.2024  13:30:00");
  EXPECT_EQ(ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(1), "ErfassungBis"),
            "01.07.2024 13:30:00");
  EXPECT_EQ(b.clock_flag, -7);  // a clock that is not lost is left to the caller
  EXPECT_TRUE(HasLine(b.lines.lines, "Starte lesen T12 von Pos 1"));
  EXPECT_TRUE(HasLine(b.lines.lines, "Gelesen T12 bis Pos 12"));
  const std::string day_file = FileText(DatenPath + "T12/T12_0_240701.txt");
  EXPECT_EQ(std::count(day_file.begin(), day_file.end(), '\n'), 11);
  EXPECT_EQ(day_file.rfind("T12;1;01.07.2024 11:00:00;" + Tm(0) + ";1000;2000;", 0), 0u)
      << day_file;

  // Five records more: the last stored one is checked, then only the new ones are read.
  b.Records(16);
  ASSERT_EQ(b.Run(), 5);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 15));
  EXPECT_EQ(b.Requests(), Range(11, 16));
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(15) + "|16"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "16");

  // Nothing new: the last stored record is still there, nothing is written.
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Requests(), Positions{16});
  EXPECT_TRUE(HasLine(b.lines.lines, "Keine Daten benötigt T12"));
  EXPECT_EQ(b.Rows().size(), 16u);
}

TEST_F(LoggerReadoutTest, TheRingWrapsAtItsLastPositionBothWays) {
  testing::LoggerReadoutBasis b(24);
  // 24 records fill the ring: the readout ends at its last position and does not go on at 1.
  b.Records(24);
  ASSERT_EQ(b.Run(), 24);
  EXPECT_EQ(b.Requests(), Range(1, 24));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 23));
  EXPECT_TRUE(HasLine(b.lines.lines, "Gelesen T12 bis Pos 1"));

  // Three records more overwrite positions 1 to 3: the next run goes on at 1.
  b.Records(27);
  ASSERT_EQ(b.Run(), 3);
  EXPECT_EQ(b.Requests(), Positions{24} + Range(1, 3));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 26));
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(26) + "|3"});
}

// The current position is the last stored one again after a whole turn of the ring (or
// several): the record there is newer than the one stored, and every position is read.
TEST_F(LoggerReadoutTest, ARingThatTurnedOverExactlySinceTheLastRunIsReadWhole) {
  struct Case {
    const char* name;
    int64_t added;      // records written since the first run
    int64_t first_new;  // the oldest of them the ring still holds
  };
  const Case cases[] = {{"once", 24, 5}, {"twice", 48, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(24);
    b.Records(5);
    ASSERT_EQ(b.Run(), 5);
    b.Records(5 + c.added);
    ASSERT_EQ(b.Run(), 24);
    EXPECT_EQ(b.Requests(), (Positions{5} + Range(6, 24) + Range(1, 5)));
    Rows expected = b.RecordRows(0, 4);
    const Rows added = b.RecordRows(c.first_new, 4 + c.added);
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(b.Rows(), expected);
    EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(4 + c.added) + "|5"});
  }
}

TEST_F(LoggerReadoutTest, ALinkDroppedMidRunLeavesNoGapAndNoDuplicate) {
  testing::LoggerReadoutBasis b(24);
  b.Records(12);
  ASSERT_EQ(b.Run(), 12);
  b.Records(20);
  // The check read and four records are answered, then the link drops for good.
  const int32_t result = b.Run(0, [&] {
    for (int k = 0; k < 5; ++k) b.logger->faults().Push(peers::Fault{});
    b.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kDrop));
  });
  EXPECT_EQ(result, 4);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 15));
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Fehler lesen Pos 17"));
  // What was stored is booked, and nothing beyond it.
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(15) + "|16"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "16");

  b.logger->faults().SetAlways(peers::Fault{});
  ASSERT_EQ(b.Run(), 4);
  EXPECT_EQ(b.Requests(), Range(16, 20));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 19));
}

// A last stored position booked in MinMaxTm before the collector is loaded.
void BookLastStored(int32_t position, int64_t tm) {
  ASSERT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, "T12", static_cast<int32_t>(tm), position),
            0);
}

Positions Head(const Positions& all, size_t n) { return Positions(all.begin(), all.begin() + n); }
Positions Tail(const Positions& all, size_t n) { return Positions(all.end() - n, all.end()); }

TEST_F(LoggerReadoutTest, TheRecordAtTheLastStoredPositionChoosesTheStart) {
  struct Case {
    const char* name;
    int64_t last_stored_minus_found;  // position 20 holds record 19; the booked time is less this
    Positions first_requests;
    std::string line;
  };
  const Case cases[] = {
      {"unchanged: confirmed, on behind it", 0, Positions{20, 21}, "Pos gelesen 20 Tm = "},
      {"one quarter hour on: on behind it", 900, Positions{20, 21}, "Fehler Pos 20 Tm = "},
      {"a clock change: on behind it, the next record read to confirm", 3600, Positions{20, 21, 21},
       "Fehler Pos wegen Sommer Winterzeitumstellung Pos=20 Tm = Mo  01.07.2024  15:45:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(40);
    b.Records(30);
    BookLastStored(20, kFirstRecordTm + 900 * 19 - c.last_stored_minus_found);
    ASSERT_EQ(b.Run(), 10);
    EXPECT_EQ(Head(b.Requests(), c.first_requests.size()), c.first_requests);
    EXPECT_EQ(Tail(b.Requests(), 10), Range(21, 30));
    EXPECT_EQ(b.Rows(), b.RecordRows(20, 29));
    EXPECT_TRUE(HasLine(b.lines.lines, c.line));
    EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(29) + "|30"});
  }
}

TEST_F(LoggerReadoutTest, AnOverwrittenLastPositionRereadsUntilTheSearchByDateRepositions) {
  testing::LoggerReadoutBasis b(40);
  b.Records(36);
  // Position 30 holds record 29, not record 19 of the booked time.
  BookLastStored(30, kFirstRecordTm + 900 * 19);
  ASSERT_EQ(b.Run(), 16);
  // From the oldest position the records up to 19 are refused; the 16th refusal searches the
  // record of the booked time (position 20), and reading goes on behind it.
  EXPECT_EQ(Head(b.Requests(), 17), Positions{30} + Range(1, 16));
  EXPECT_EQ(Tail(b.Requests(), 16), Range(21, 36));
  EXPECT_EQ(std::count_if(b.lines.lines.begin(), b.lines.lines.end(),
                          [](const std::string& line) {
                            return line.find("kleiner als LastRead") != std::string::npos;
                          }),
            16);
  EXPECT_EQ(b.Rows(), b.RecordRows(20, 35));
}

TEST_F(LoggerReadoutTest, AnUnreadableLastPositionIsFoundByDateOrNothingIsRead) {
  testing::LoggerReadoutBasis b(24);
  b.Records(12);
  ASSERT_EQ(b.Run(), 12);
  b.Records(20);
  // The check read of position 12 fails; the search by date finds it again.
  ASSERT_EQ(
      b.Run(0, [&] { b.logger->faults().Push(peers::Fault::Of(peers::FaultKind::kBadChecksum)); }),
      8);
  EXPECT_TRUE(HasLine(b.lines.lines, "Fehler lesen Pos 12rc = "));
  EXPECT_TRUE(
      HasLine(b.lines.lines, "Suche nach Speicherplatz T12 für Datum Mo  01.07.2024  13:45:00"));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 19));

  // The link drops after the slave information: neither the check read nor the search gets
  // an answer, and the readout ends at once without reading the memory.
  b.Records(24);
  const Rows before = b.Rows();
  EXPECT_EQ(
      b.Run(0, [&] { b.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kDrop)); }),
      -1);
  EXPECT_LE(b.Requests().size(), 2u);
  EXPECT_EQ(b.Rows(), before);
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(19) + "|20"});
}

TEST_F(LoggerReadoutTest, ARowThatCannotBeWrittenEndsTheReadingUnbooked) {
  struct Case {
    const char* name;
    std::string table;  // the raw table in place of the collector's own ("" none)
    std::string line;
  };
  const Case cases[] = {
      {"a value column missing",
       "CREATE TABLE T12 (NR COUNTER PRIMARY KEY, TM LONG, DT DATETIME, "
       "DateiNr LONG, SatzNr LONG, MEZ LONG, E001 DOUBLE, Databox_ID LONG)",
       "T12 Fehler beim speichern rc = -3"},
      {"no raw table", "", "Tolv_DatenholenAusHS Fehler öffnen Tabelle T12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(24);
    b.Records(12);
    rohdaten.Execute("DROP TABLE T12");
    if (!c.table.empty()) rohdaten.Execute(c.table);
    EXPECT_EQ(b.Run(), 0);
    EXPECT_EQ(b.Requests(), Positions{1});  // the memory is not offered to a table that fails
    EXPECT_TRUE(HasLine(b.lines.lines, c.line));
    EXPECT_TRUE(HasLine(b.lines.lines, "Keine Daten gespeichert "));
    EXPECT_EQ(b.record.HS_Datei[0].HS_PosLastRead, 0);
    EXPECT_EQ(MinMaxRows(), Rows{});
    EXPECT_EQ(Progress("PeakLastReadPosASCII"), "");
  }
}

TEST_F(LoggerReadoutTest, TheReadLimitAndACancelEndTheReadingAfterTheRecordInHand) {
  struct Case {
    const char* name;
    int32_t limit;
    std::string cancel;
    Positions requests;
    std::string line;
  };
  const Case cases[] = {
      {"read limit 5: six reads", 5, "", Range(1, 6), "Maximale Anzahl Daten gelesen "},
      {"cancel of a collection run", 0, "AbbrechenAlle", Positions{1}, "Daten holen abgebrochen "},
      {"cancel of a single readout", 0, "Abbrechen", Positions{1}, "Daten holen abgebrochen "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(24);
    b.Records(12);
    const int32_t stored = b.Run(c.limit, [&] { AbbruchAlle = c.cancel; });
    AbbruchAlle.clear();
    EXPECT_EQ(stored, static_cast<int32_t>(c.requests.size()));
    EXPECT_EQ(b.Requests(), c.requests);
    EXPECT_TRUE(HasLine(b.lines.lines, c.line));
    // What was read is booked; the next run goes on behind it.
    ASSERT_EQ(b.Run(), 12 - stored);
    EXPECT_EQ(b.Rows(), b.RecordRows(0, 11));
  }
}

TEST_F(LoggerReadoutTest, OneDayFilePerCallNamedByItsFirstRecord) {
  testing::LoggerReadoutBasis b(96);
  // Records from 01.07.2024 11:00 to 02.07.2024 01:45: all of them go to the first day's file.
  b.Records(60);
  ASSERT_EQ(b.Run(), 60);
  const std::string first = FileText(DatenPath + "T12/T12_0_240701.txt");
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 60);
  EXPECT_NE(first.find("T12;53;02.07.2024;" + Tm(52) + ";1052;"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(DatenPath + "T12/T12_0_240702.txt"));

  b.Records(70);
  ASSERT_EQ(b.Run(), 10);
  const std::string second = FileText(DatenPath + "T12/T12_0_240702.txt");
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 10);
  EXPECT_EQ(second.rfind("T12;61;02.07.2024 02:00:00;" + Tm(60) + ";", 0), 0u) << second;
}

TEST_F(LoggerReadoutTest, ALostClockMovesTheStoredTimesAndAsksForTheClockToBeSet) {
  struct Case {
    const char* name;
    int32_t time_diff;
    int32_t moved_by;
    int32_t clock_flag;
  };
  // The PC's clock lies in summer time, so a lost clock's times move by the difference less
  // the summer hour.
  const Case cases[] = {
      {"a difference of 1,000,000 s is no lost clock", 1'000'000, 0, -7},
      {"one more second is", 1'000'001, 1'000'001 - 3600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(24);
    b.Records(12);
    int32_t pc_now = static_cast<int32_t>(kFirstRecordTm + 900 * 11 + c.time_diff);
    testing::SetRunningClock(TmToDateTage(pc_now));
    ASSERT_EQ(b.Run(0, [&] { b.record.TimeDiff = c.time_diff; }), 12);
    EXPECT_EQ(b.clock_flag, c.clock_flag);
    const Rows rows = b.Rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "1|" + std::to_string(kFirstRecordTm + c.moved_by) + "|1000|8000");
    EXPECT_EQ(b.record.HS_Datei[0].HS_PosLastReadTm, kFirstRecordTm + 900 * 11 + c.moved_by);
  }
}

TEST_F(LoggerReadoutTest, ARangeReadStoresOlderRecordsAgainAndBooksNothing) {
  testing::LoggerReadoutBasis b(24);
  b.Records(12);
  ASSERT_EQ(b.Run(), 12);
  rohdaten.Execute("DELETE FROM T12 WHERE SatzNr BETWEEN 3 AND 5");

  ASSERT_EQ(b.Run(0, {}, 3, 5, true), 0);
  EXPECT_EQ(b.Requests(), Range(3, 5));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 11));
  EXPECT_TRUE(HasLine(b.lines.lines, "Keine Daten gespeichert "));
  // The daily log of the logger's day.
  EXPECT_NE(FileText("DB005/LOG005/240701ed.log")
                .find("Insert in T12 Tm = 01.07.2024 11:30:00 SatzNr = 3"),
            std::string::npos);
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(11) + "|12"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "12");

  // A range over stored positions with a gap stores the gap only, and read again nothing.
  rohdaten.Execute("DELETE FROM T12 WHERE SatzNr BETWEEN 7 AND 8");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(b.Run(0, {}, 1, 12, true), 0);
    EXPECT_EQ(b.Requests(), Range(1, 12));
    EXPECT_EQ(b.Rows(), b.RecordRows(0, 11));
  }
}

// The record of `slot` as the logger sends it, cut to its first `values` values (with the
// record's own check sum).
std::string ShortRecord(peers::TolvLogger& logger, int slot, int values) {
  const std::string data = logger.RecordData(0, slot).substr(0, 10 + 10 * values);
  return data + peers::DecimalSum(data, 5) + " ";
}

TEST_F(LoggerReadoutTest, AnAnswerWithFewerValuesThanInputsIsRefusedAndAskedAgain) {
  testing::LoggerReadoutBasis b(24);
  b.Records(8);
  // The first answer for position 5 holds three of the eight values.
  const int32_t stored = b.Run(0, [&] {
    for (int k = 0; k < 4; ++k) b.logger->faults().Push(peers::Fault{});
    b.logger->faults().Push({peers::FaultKind::kErrorWord, 0ms, 0, ShortRecord(*b.logger, 5, 3)});
  });
  EXPECT_EQ(stored, 8);
  EXPECT_EQ(b.Requests(), Range(1, 5) + Range(5, 8));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 7));  // no value of record 4 taken from record 3
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Satz unvollständig auf Pos 5 : 3 von 8 Werten"));
  // The daily log keeps the system's code page.
  EXPECT_NE(FileText("DB005/LOG005/240701ed.log").find("T12 Satz unvollst\xe4ndig auf Pos 5"),
            std::string::npos);
}

// A record whose counter lies past the Long range is refused every time it is asked: after
// three refusals its position is passed over with a log line, and the records behind it come
// in, in this run and the next.
TEST_F(LoggerReadoutTest, ACorruptRecordIsPassedOverAndTheReadingGoesOn) {
  testing::LoggerReadoutBasis b(24);
  b.logger->CorruptPeakSlot(6);
  b.Records(20);
  ASSERT_EQ(b.Run(), 19);
  EXPECT_EQ(b.Requests(), (Range(1, 6) + Positions{6, 6} + Range(7, 20)));
  Rows expected = b.RecordRows(0, 4);
  const Rows behind = b.RecordRows(6, 19);
  expected.insert(expected.end(), behind.begin(), behind.end());
  EXPECT_EQ(b.Rows(), expected);
  EXPECT_TRUE(HasLine(b.lines.lines,
                      "T12 Satz auf Pos 6 abgewiesen : Überlauf in Feld 1 : "
                      "9999999999"));
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Pos 6 übersprungen nach 3 abgewiesenen Antworten"));
  EXPECT_NE(FileText("DB005/LOG005/240701ed.log")
                .find("T12 Pos 6 \xfc"
                      "bersprungen"),
            std::string::npos);
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(19) + "|20"});

  b.Records(24);
  ASSERT_EQ(b.Run(), 4);
  EXPECT_EQ(b.Requests(), Range(20, 24));
}

// An answer that carries another position's record is not booked under the position asked:
// it does not lie a quarter hour after the record before, so the position is asked again.
TEST_F(LoggerReadoutTest, AnAnswerWithAnotherPositionsRecordIsAskedAgain) {
  testing::LoggerReadoutBasis b(24);
  b.Records(10);
  // The request for position 5 is answered with the record of position 6.
  ASSERT_EQ(b.Run(0,
                  [&] {
                    for (int k = 0; k < 4; ++k) b.logger->faults().Push(peers::Fault{});
                    b.logger->faults().Push(peers::Fault::Of(peers::FaultKind::kOtherAddress));
                  }),
            10);
  EXPECT_EQ(b.Requests(), Range(1, 5) + Range(5, 10));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 9));  // each once, under its own SatzNr
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Satz auf Pos 5 passt nicht zur Pos : Tm = " + Tm(5) +
                                         " erwartet " + Tm(4) + " nach Pos 4"));
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(9) + "|10"});
}

TEST_F(LoggerReadoutTest, MemoryCountsTheReadingCouldNotEndWithAreRefusedBeforeAnyRead) {
  struct Case {
    const char* name;
    int32_t memory_size;  // AnzPeak after the slave information
    int32_t current;      // PeakAktSpeicherPlatz (0: as read)
    int32_t first;        // range mode from `first` to `last` when >= 0
    int32_t last;
  };
  const Case cases[] = {
      {"no memory size", 0, 0, -1, -1},
      {"a negative memory size", -4, 0, -1, -1},
      {"the current position past the memory size", 24, 30, -1, -1},
      {"a range ending past the memory size", 24, 0, 3, 30},
      {"a range ending at position 0", 24, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(24);
    b.Records(12);
    // A read limit keeps a reading that never reaches its end from running for ever.
    const int32_t result = b.Run(
        5,
        [&] {
          b.record.AnzPeak = c.memory_size;
          if (c.current != 0) b.record.PeakAktSpeicherPlatz = c.current;
        },
        c.first, c.last, c.first >= 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(b.Requests(), Positions{});
    EXPECT_EQ(b.Rows(), Rows{});
    EXPECT_TRUE(HasLine(b.lines.lines, "Fehler Datenholen Tolv : Ungültige Speicherangaben T12"));
  }
}

// Request delays in which every third of `requests` is `late`.
std::vector<std::chrono::milliseconds> EveryThirdLate(int requests,
                                                      std::chrono::milliseconds late) {
  std::vector<std::chrono::milliseconds> delays;
  for (int k = 1; k <= requests; ++k) delays.push_back(k % 3 == 0 ? late : 0ms);
  return delays;
}

// Answers that come after the read time-out of 1 s: each is waited out, so that no request
// takes the answer of an earlier one, and a position is never passed before its own record is
// stored. A second run finds nothing left to read.
TEST_F(LoggerReadoutTest, LateAnswersAreNeitherLostNorStoredUnderAnotherPosition) {
  struct Case {
    const char* name;
    int records;
    std::vector<std::chrono::milliseconds> delays;  // per request of the readout, 0: on time
  };
  const Case cases[] = {
      {"four answers in a row 1.0 to 1.3 s late", 10, {0ms, 0ms, 1000ms, 1100ms, 1200ms, 1300ms}},
      {"every third answer 1.2 s late", 9, EveryThirdLate(18, 1200ms)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LoggerReadoutBasis b(24);
    b.Records(c.records);
    const int32_t first = b.Run(0, [&] {
      for (const std::chrono::milliseconds delay : c.delays) {
        b.logger->faults().Push(delay.count() == 0
                                    ? peers::Fault{}
                                    : peers::Fault{peers::FaultKind::kLate, delay, 0, {}});
      }
    });
    EXPECT_GE(first, 0);
    b.logger->faults().Clear();
    EXPECT_GE(b.Run(), 0);
    EXPECT_EQ(b.Rows(), b.RecordRows(0, c.records - 1));
    EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(c.records - 1) + "|" + std::to_string(c.records)});
  }
}

TEST_F(LoggerReadoutTest, WithoutSlaveInformationNothingIsAsked) {
  testing::LoggerReadoutBasis b(24);
  b.Records(12);
  EXPECT_EQ(b.Run(0, [&] { b.record.PeakDatenVonSpeicherPlatz = 0; }), -1);
  EXPECT_EQ(b.Requests(), Positions{});
  EXPECT_TRUE(HasLine(b.lines.lines, "Fehler Datenholen Tolv : Keine Slaveinfo gelesen T12"));
  EXPECT_EQ(b.Rows(), Rows{});
}

// The rows a given ring's records at positions `first` to `last` make (the record at position p
// counts 1000 + p - 1 on input 1 and 8000 + p - 1 on input 8).
Rows GivenRingRows(const std::vector<int64_t>& ring, int first, int last) {
  Rows rows;
  for (int p = first; p <= last; ++p) {
    rows.push_back(std::to_string(p) + "|" + std::to_string(ring[p - 1]) + "|" +
                   std::to_string(999 + p) + "|" + std::to_string(7999 + p));
  }
  return rows;
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

// A logger switched off at night holds real jumps in time. Each answer that does not lie a
// quarter hour after the one before is asked again; the same record twice is taken as a jump
// of the logger's clock and costs nothing toward the failures that end a readout.
TEST_F(LoggerReadoutTest, RealTimeJumpsAreConfirmedByAskingAgainAndEndNoReadout) {
  // 40 records in a ring of 48, every second one an hour after the one before: 20 jumps.
  std::vector<int64_t> ring(48, 0);
  ring[0] = kFirstRecordTm;
  for (int p = 2; p <= 40; ++p) ring[p - 1] = ring[p - 2] + (p % 2 == 0 ? 3600 : 900);
  testing::LoggerReadoutBasis b(48, "", ring);
  b.Records(100);  // the newest record lies 99 quarter hours after the first
  ASSERT_EQ(b.Run(), 40);
  EXPECT_EQ(b.Rows(), GivenRingRows(ring, 1, 40));
  Positions asked;
  for (int p = 1; p <= 40; ++p) {
    asked.push_back(p);
    if (p % 2 == 0) asked.push_back(p);
  }
  EXPECT_EQ(b.Requests(), asked);
  EXPECT_EQ(CountLines(b.lines.lines, "T12 Zeit des Loggers springt auf Pos "), 20u);
  EXPECT_TRUE(HasLine(b.lines.lines,
                      "T12 Zeit des Loggers springt auf Pos 2 : Tm = " + std::to_string(ring[1]) +
                          " erwartet " + Tm(1) + " nach Pos 1"));
  EXPECT_EQ(CountLines(b.lines.lines, "passt nicht"), 0u);
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + std::to_string(ring[39]) + "|40"});
}

// Right after the search by date has repositioned a reading that had too many failures, a
// jump in time is still asked again and taken.
TEST_F(LoggerReadoutTest, AJumpRightAfterTheSearchByDateIsAskedAgainAndTaken) {
  // 36 records in a ring of 40, the one at position 22 an hour after the one before.
  std::vector<int64_t> ring(40, 0);
  for (int p = 1; p <= 36; ++p) ring[p - 1] = kFirstRecordTm + 900 * (p - 1) + (p >= 22 ? 2700 : 0);
  testing::LoggerReadoutBasis b(40, "", ring);
  b.Records(39);
  // Position 30 holds a newer record than the one booked there (that of position 20).
  BookLastStored(30, ring[19]);
  ASSERT_EQ(b.Run(), 16);
  EXPECT_EQ(Tail(b.Requests(), 17), Range(21, 22) + Range(22, 36));
  EXPECT_EQ(b.Rows(), GivenRingRows(ring, 21, 36));
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Zeit des Loggers springt auf Pos 22 : "));
}

// An answer whose time does not fit and that asking again does not bring back is a failure:
// with 15 refused answers before it, it ends the readout, once it has been asked again.
TEST_F(LoggerReadoutTest, AMisplacedAnswerNotConfirmedCountsTowardTheEnd) {
  testing::LoggerReadoutBasis b(24);
  b.Records(20);
  const int32_t stored = b.Run(0, [&] {
    peers::FaultPlan& faults = b.logger->faults();
    faults.Push(peers::Fault{});  // position 1
    // Positions 2 to 8 are answered short twice, position 9 once: 15 refused answers.
    for (int p = 2; p <= 9; ++p) {
      for (int k = 0; k < (p < 9 ? 2 : 1); ++k) {
        faults.Push({peers::FaultKind::kErrorWord, 0ms, 0, ShortRecord(*b.logger, p, 3)});
      }
      faults.Push(peers::Fault{});
    }
    // Position 10 is answered with the record of position 11, then rightly.
    faults.Push(peers::Fault::Of(peers::FaultKind::kOtherAddress));
  });
  EXPECT_EQ(stored, 9);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 8));
  Positions asked{1};
  for (int p = 2; p <= 9; ++p) asked.insert(asked.end(), p < 9 ? 3 : 2, p);
  EXPECT_EQ(b.Requests(), (asked + Positions{10, 10}));
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Satz auf Pos 10 passt nicht zur Pos : Tm = " + Tm(10) +
                                         " erwartet " + Tm(9) + " nach Pos 9"));
  EXPECT_FALSE(HasLine(b.lines.lines, "springt"));
  EXPECT_NE(FileText("DB005/LOG005/240701ed.log")
                .find("T12 Fehler Datensatz lesen: SatzNr 10 , Datenholen wird beendet"),
            std::string::npos);
}

}  // namespace
}  // namespace orvo
