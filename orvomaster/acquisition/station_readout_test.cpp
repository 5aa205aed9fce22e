#include "orvomaster/acquisition/station_readout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/inserted_station_cases.h"
#include "orvomaster/acquisition/testing/station_readout_basis.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/dates.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using testing::kEpoch;
using testing::kFirst;

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The progress key of a file in the station's progress file ("" when missing).
std::string Progress(const std::string& key) {
  return platform::ini::ReadIniString("DatenHolen", key, "Daten/Z0007/Z0007.cfg");
}

// Station Z0007 with counter inputs (number 4, place 0) and faults (number 3, place 2); place 1
// stays free.
class StationReadoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(b_.peer.connected());
    b_.Fill(4, 50, 10);
    b_.Fill(3, 20, 5);
  }
  void TearDown() override {
    ResetAcquisitionState();
    ResetDevicesState();
  }
  int32_t InfoAndReadout(int32_t read_limit = 0) {
    EXPECT_EQ(b_.ReadInfo(), 2);
    b_.NewRecordRequests();
    return b_.Readout(read_limit);
  }

  MeterBasis basis_;
  testing::StationReadoutBasis b_;
};

TEST_F(StationReadoutTest, FirstRunStoresBothFilesThenOnlyWhatWasAddedThenNothing) {
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
  EXPECT_EQ(b_.Rows(2), b_.RingRows(2, 3));
  EXPECT_EQ(b_.Rows(1), Rows{});
  EXPECT_EQ(b_.NewRecordRequests().size(), 15u);  // one request per record
  const TolvTyp& s = b_.station();
  EXPECT_EQ(s.HS_Datei[0].HS_PosLastRead, 10);
  EXPECT_EQ(s.HS_Datei[0].HS_PosLastReadTm, kFirst + 9 * 900 + kEpoch);
  EXPECT_EQ(s.PeakAktSpeicherPlatz, 10);
  // Booked per file index; the free place is neither booked nor given progress keys.
  EXPECT_EQ(RawRows(rohdaten,
                    "SELECT Tabelle, DateiNr, MaxTm, HS_SatzNr FROM MinMaxTm "
                    "ORDER BY DateiNr"),
            (Rows{"Z0007|0|" + std::to_string(kFirst + 9 * 900 + kEpoch) + "|10",
                  "Z0007|2|" + std::to_string(kFirst + 4 * 900 + kEpoch) + "|5"}));
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS04"), "10");
  EXPECT_EQ(Progress("PeakLastReadTmASCII_HS03"), std::to_string(kFirst + 4 * 900 + kEpoch));
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS00"), "");
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Keine Daten im Speicher   VonPos=0 BisPos=0"));
  // The position behind the last record: the list counts 10 records, so 10 is followed by 1.
  EXPECT_TRUE(HasLine(b_.lines.lines, "Gelesen Zähleingänge bis Pos 1  Mo  01.07.2024  13:15:00"));
  // The replies of a file went to its day file (all records lie on 01.07.2024).
  const std::string day_file = b_.ReadFile("Daten/Z0007/Z0007_HS04_240701.txt");
  EXPECT_EQ(std::count(day_file.begin(), day_file.end(), '\n'), 10);
  EXPECT_EQ(day_file.rfind("y0007;1;1404298800;0;0;", 0), 0u);

  // Three records more: the last stored one is confirmed, only the new ones are read.
  b_.Add(4, 3);
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
  // The faults' newest position is the last stored one: its record still carries the stored
  // time, so nothing more is needed there.
  EXPECT_EQ(b_.NewRecordRequests(), (Rows{"y0007r0;4;10;;x", "y0007r0;4;11;;x", "y0007r0;4;12;;x",
                                          "y0007r0;4;13;;x", "y0007r0;3;5;;x"}));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Pos Ok10"));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Keine Daten benötigt Störungen"));

  b_.lines.lines.clear();
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_EQ(b_.NewRecordRequests(), (Rows{"y0007r0;4;13;;x", "y0007r0;3;5;;x"}));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Keine Daten benötigt Zähleingänge"));
}

TEST_F(StationReadoutTest, ALinkLostMidFileLeavesNoGapAndNoDuplicateForTheNextRun) {
  ASSERT_EQ(b_.ReadInfo(), 2);
  // Six records are answered, then the station falls silent for good.
  for (int k = 0; k < 6; ++k) b_.peer.station().faults().Push(peers::Fault{});
  b_.peer.station().faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
  EXPECT_EQ(b_.Readout(), -2);  // both files end on a failed request
  EXPECT_EQ(b_.Rows(0).size(), 6u);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Fehler lesen Pos 7"));
  // Not booked: MinMaxTm has no row, the record holds the last stored position.
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MinMaxTm"), Rows{"0"});
  EXPECT_EQ(b_.station().HS_Datei[0].HS_PosLastRead, 6);
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS04"), "6");

  b_.peer.station().faults().SetAlways(peers::Fault{});
  b_.Add(4, 2);
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
  EXPECT_EQ(b_.Rows(2), b_.RingRows(2, 3));
}

TEST_F(StationReadoutTest, ARowThatCannotBeWrittenEndsTheFileUnbooked) {
  // A raw table without the second value column: the row of the first record fails.
  rohdaten.Execute("DROP TABLE Z0007");
  testing::CreateRawTable("Z0007", 1, false);
  EXPECT_EQ(InfoAndReadout(), -2);
  EXPECT_EQ(b_.NewRecordRequests(), (Rows{"y0007r0;4;1;;x", "y0007r0;3;1;;x"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM Z0007"), Rows{"0"});
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MinMaxTm"), Rows{"0"});
  EXPECT_EQ(b_.station().HS_Datei[0].HS_PosLastRead, 0);
  EXPECT_EQ(b_.station().HS_Datei[0].HS_PosLastReadTm, 0);
}

TEST_F(StationReadoutTest, ARawTableThatDoesNotOpenIsNotOfferedTheMemory) {
  ASSERT_EQ(b_.ReadInfo(), 2);
  b_.station().HS_Datei[0].HS_PosLastRead = 3;  // a known position: no raw-table lookup
  b_.station().HS_Datei[0].HS_PosLastReadTm = static_cast<int32_t>(kFirst + 2 * 900 + kEpoch);
  rohdaten.Execute("DROP TABLE Z0007");
  b_.NewRecordRequests();
  // File 0 fails after its check read; file 2, whose last position is looked up in the raw
  // table, is skipped before any request.
  EXPECT_EQ(b_.Readout(), -1);
  EXPECT_EQ(b_.NewRecordRequests(), Rows{"y0007r0;4;3;;x"});
  EXPECT_EQ(std::count_if(b_.lines.lines.begin(), b_.lines.lines.end(),
                          [](const std::string& line) {
                            return line.ends_with("\tFehler öffnen Tabelle Z0007");
                          }),
            2);
  EXPECT_EQ(b_.station().HS_Datei[2].HS_PosLastRead, 0);
}

// A station whose name does not begin with "Z" books every named file under its place too.
TEST_F(StationReadoutTest, AStationNotNamedZBooksEachFileUnderItsPlace) {
  b_.station().iername = "Q0007";
  testing::CreateRawTable("Q0007", 8, false);
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
  EXPECT_EQ(RawRows(rohdaten, "SELECT DateiNr, COUNT(*) FROM Q0007 GROUP BY DateiNr"),
            (Rows{"0|10", "2|5"}));
  EXPECT_EQ(RawRows(rohdaten,
                    "SELECT Tabelle, DateiNr, HS_SatzNr FROM MinMaxTm "
                    "ORDER BY DateiNr"),
            (Rows{"Q0007|0|10", "Q0007|2|5"}));
  EXPECT_EQ(b_.station().PeakAktSpeicherPlatz, 10);  // from the file information only
}

// Where reading resumes when the record at the last stored position cannot be read: counted
// back in quarter hours from the newest record, less 20.
struct GuessCase {
  int size;
  int records;      // records written into the ring
  int last_stored;  // position of the last stored record
  int guess;
  bool guess_empty;  // the guessed position holds no record: read from the oldest, no limit
};

class StationReadoutGuessTest : public StationReadoutTest,
                                public ::testing::WithParamInterface<GuessCase> {};

TEST_P(StationReadoutGuessTest, EstimatesTheLastStoredPositionFromTheNewest) {
  const GuessCase& c = GetParam();
  b_.Fill(4, c.size, c.records);
  ASSERT_EQ(b_.ReadInfo(), 2);
  TolvHSDatei& file = b_.station().HS_Datei[0];
  const int newest = file.HS_PosBis;
  // Stored up to the record ten quarter hours before the newest.
  file.HS_PosLastRead = c.last_stored;
  file.HS_PosLastReadTm = file.HS_PosBisTm - 10 * 900;
  // The faults are read up to their newest record.
  b_.station().HS_Datei[2].HS_PosLastRead = 5;
  b_.station().HS_Datei[2].HS_PosLastReadTm = b_.station().HS_Datei[2].HS_PosBisTm;
  if (c.guess_empty) b_.memory().Put(4, c.guess, peers::StationRecord{});
  b_.memory().AnswerOtherPosition(3);  // the check read fails after its three tries
  b_.NewRecordRequests();
  EXPECT_EQ(b_.Readout(7), 0);
  const Rows reads = b_.NewRecordRequests();
  ASSERT_GE(reads.size(), 6u);
  EXPECT_EQ(reads[3], "y0007r0;4;" + std::to_string(newest) + ";;x");
  EXPECT_EQ(reads[4], "y0007r0;4;" + std::to_string(c.guess) + ";;x");
  if (!c.guess_empty) {
    EXPECT_EQ(reads[5], reads[4]);  // the reading starts there
    EXPECT_EQ(b_.limit, 7);         // and the read limit stays
    EXPECT_TRUE(HasLine(b_.lines.lines, "MaxSätze gelesen."));
  } else {
    EXPECT_EQ(reads[5], "y0007r0;4;1;;x");
    EXPECT_EQ(b_.limit, 0);
    EXPECT_EQ(reads.size(), 5u + 100u + 1u);  // and the faults' check read
    EXPECT_EQ(b_.Rows(0).size(), 10u);        // the ten after the last stored one
  }
}

INSTANTIATE_TEST_SUITE_P(Rings, StationReadoutGuessTest,
                         ::testing::Values(GuessCase{200, 100, 90, 70, false},
                                           GuessCase{100, 110, 100, 80, false},
                                           GuessCase{200, 100, 90, 70, true}));

TEST_F(StationReadoutTest, ARingOverwrittenSinceTheLastRunIsReadAgainFromItsOldest) {
  ASSERT_EQ(InfoAndReadout(), 0);
  // The ring of 20 faults has turned over: position 5 holds a newer record now.
  b_.Add(3, 22);
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Pos Tm nicht Ok5  "));
  EXPECT_EQ(b_.Rows(2).size(), 25u);  // two records were overwritten unread
  const Rows ring = b_.RingRows(2, 3);
  const Rows rows = b_.Rows(2);
  EXPECT_TRUE(std::equal(ring.begin(), ring.end(), rows.end() - ring.size()));
}

// The newest position is the last stored one again after the ring turned over whole (or
// several times): the record there is newer than the one stored, and the whole file is read.
TEST_F(StationReadoutTest, ARingThatTurnedOverExactlySinceTheLastRunIsReadWhole) {
  ASSERT_EQ(InfoAndReadout(), 0);
  Rows expected = b_.Rows(2);
  ASSERT_EQ(expected.size(), 5u);
  for (const int turns : {1, 2}) {
    SCOPED_TRACE(turns);
    b_.lines.lines.clear();
    b_.Add(3, 20 * turns);
    ASSERT_EQ(InfoAndReadout(), 0);
    EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Pos Tm nicht Ok5  "));
    const Rows ring = b_.RingRows(2, 3);
    expected.insert(expected.end(), ring.begin(), ring.end());
    EXPECT_EQ(b_.Rows(2), expected);
  }
}

// A reply without every value of its file, or with a value that is no number, is asked again;
// a position whose replies are refused three times is passed over with a log line, and the
// records behind it are stored.
TEST_F(StationReadoutTest, ARefusedReplyIsAskedAgainAndItsPositionPassedOverAtLast) {
  // Position 2 of the faults answers an empty second value, position 4 a value "abc", every
  // time.
  ASSERT_EQ(b_.ReadInfo(), 2);
  b_.NewRecordRequests();
  b_.memory().SetValueText(3, 2, 2, "");
  b_.memory().SetValueText(3, 4, 2, "abc");
  ASSERT_EQ(b_.Readout(), 0);
  Rows faults;
  for (const std::string& request : b_.NewRecordRequests()) {
    if (request.find("r0;3;") != std::string::npos) faults.push_back(request);
  }
  EXPECT_EQ(faults, (Rows{"y0007r0;3;1;;x", "y0007r0;3;2;;x", "y0007r0;3;2;;x", "y0007r0;3;2;;x",
                          "y0007r0;3;3;;x", "y0007r0;3;4;;x", "y0007r0;3;4;;x", "y0007r0;3;4;;x",
                          "y0007r0;3;5;;x"}));
  EXPECT_EQ(b_.Rows(2), (Rows{b_.Row(2, 3, 1), b_.Row(2, 3, 3), b_.Row(2, 3, 5)}));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Satz unvollständig auf Pos 2 : 1 von 2 Werten"));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Pos 2 übersprungen nach 3 abgewiesenen Antworten"));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Satz auf Pos 4 : Wert ungültig in Eingang 2 : abc"));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Pos 4 übersprungen nach 3 abgewiesenen Antworten"));
}

// The file list names three values for the counter inputs, the station sends two: the two are
// stored, the third column stays empty (never the reply's check field), and one line says so.
TEST_F(StationReadoutTest, AnEntryNamingMoreValuesThanTheStationSendsStoresWhatItSends) {
  ASSERT_EQ(b_.ReadInfo(), 2);
  b_.station().HS_Datei[0].HS_AnzEing = 3;
  b_.NewRecordRequests();
  // Two readouts, the second of the three records added since: each says it once.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    b_.lines.lines.clear();
    ASSERT_EQ(b_.Readout(), 0);
    EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
    EXPECT_EQ(
        RawRows(rohdaten, "SELECT COUNT(*) FROM Z0007 WHERE DateiNr = 0 AND E003 IS NOT NULL"),
        Rows{"0"});
    EXPECT_EQ(std::count_if(b_.lines.lines.begin(), b_.lines.lines.end(),
                            [](const std::string& line) {
                              return line.ends_with(
                                  "\tZ0007 Datei 4 : Eintrag nennt 3 Werte, Station sendet 2");
                            }),
              1);
    b_.Add(4, 3);
    ASSERT_EQ(b_.ReadInfo(), 2);
  }
  EXPECT_EQ(b_.station().HS_Datei[0].HS_AnzEing, 3);  // the entry stays as the operator wrote it
  // The faults' entry names what the station sends: no line for them.
  EXPECT_FALSE(HasLine(b_.lines.lines, "Datei 3 : Eintrag"));
}

// A file whose every answer is refused has stored nothing: it counts as a file whose reading
// failed, the other file is read as ever.
TEST_F(StationReadoutTest, AFileWhoseEveryAnswerIsRefusedFails) {
  ASSERT_EQ(b_.ReadInfo(), 2);
  for (int p = 1; p <= 5; ++p) b_.memory().SetValueText(3, p, 1, "abc");
  EXPECT_EQ(b_.Readout(), -1);
  EXPECT_EQ(b_.Rows(2), Rows{});
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Pos 5 übersprungen nach 3 abgewiesenen Antworten"));
}

// A file whose every record lies more than an hour ahead of the PC clock has stored nothing
// either: it fails with one line naming the station, the file and the reason; the other file
// is read as ever.
TEST_F(StationReadoutTest, AFileWhoseEveryRecordLiesAheadOfTheClockFails) {
  // Station times two days ahead of the PC clock.
  const long long ahead =
      static_cast<long long>(DateVarToTm(platform::vb::Variant(platform::vb::Now()), false)) +
      2 * 86400 - kEpoch;
  for (int p = 1; p <= 5; ++p) {
    b_.memory().Put(3, p, peers::StationRecord{ahead + 900 * p, {p, 10 * p}});
  }
  ASSERT_EQ(b_.ReadInfo(), 2);
  EXPECT_EQ(b_.Readout(), -1);
  EXPECT_EQ(b_.Rows(2), Rows{});
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
  int32_t first = static_cast<int32_t>(ahead + 900 + kEpoch);
  const std::string line =
      "\tZ0007 Datei 3 : Zeit liegt mehr als eine Stunde nach der PC-Zeit : " + TmToText(first);
  EXPECT_EQ(std::count_if(b_.lines.lines.begin(), b_.lines.lines.end(),
                          [&](const std::string& l) { return l.ends_with(line); }),
            1);
  EXPECT_FALSE(HasLine(b_.lines.lines, "Datei 4 : Zeit"));

  // Records ahead beside stored ones leave the file read: the line, but no failure.
  b_.Add(3, 2);
  b_.lines.lines.clear();
  ASSERT_EQ(b_.ReadInfo(), 2);
  EXPECT_EQ(b_.Readout(), 0);
  EXPECT_EQ(b_.Rows(2).size(), 2u);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007 Datei 3 : Zeit liegt mehr als eine Stunde"));
}

TEST_F(StationReadoutTest, CancelIsTestedAfterEachRecordAndMustBeExact) {
  // A label that presses the cancel button while the third record is read.
  struct CancellingLabel : PlainStatusLabel {
    std::string word;
    int reads = 0;
    void SetCaption(std::string_view caption) override {
      PlainStatusLabel::SetCaption(caption);
      if (caption.rfind("Lese ", 0) == 0 && ++reads == 3) AbbruchAlle = word;
    }
  };
  ASSERT_EQ(b_.ReadInfo(), 2);
  CancellingLabel label;
  label.word = "Abbrechen ";  // not the exact word: no effect
  int32_t limit = 0;
  EXPECT_EQ(Quelm_DatenholenAlleDateienAusHS(b_.peer.tcp(), b_.peer.comm(), b_.station(), label,
                                             b_.lines, 0, limit, -1, -1),
            0);
  EXPECT_EQ(b_.Rows(2).size(), 5u);

  rohdaten.Execute("DELETE FROM Z0007");
  rohdaten.Execute("DELETE FROM MinMaxTm");
  for (TolvHSDatei& h : b_.station().HS_Datei) h.HS_PosLastRead = h.HS_PosLastReadTm = 0;
  ASSERT_EQ(b_.ReadInfo(), 2);
  AbbruchAlle.clear();
  label.reads = 0;
  label.word = "Abbrechen";
  EXPECT_EQ(Quelm_DatenholenAlleDateienAusHS(b_.peer.tcp(), b_.peer.comm(), b_.station(), label,
                                             b_.lines, 0, limit, -1, -1),
            0);
  EXPECT_EQ(b_.Rows(0).size(), 3u);
  EXPECT_EQ(b_.Rows(2).size(), 0u);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Daten holen abgebrochen "));
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS04"), "3");
}

TEST_F(StationReadoutTest, EarlyEndsAndSelections) {
  ASSERT_EQ(b_.ReadInfo(), 2);
  // A file with positions but no record count ends the call before its progress keys.
  b_.station().HS_Datei[0].HS_AnzDaten = 0;
  EXPECT_EQ(b_.Readout(), -1);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Fehler : FEHLER HS_AnzDaten = 0"));
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS03"), "");

  // One file from a position typed in (rounded): no check read, the rest of the file.
  ASSERT_EQ(b_.ReadInfo(), 2);
  b_.NewRecordRequests();
  EXPECT_EQ(b_.Readout(0, 2, 3.6), 0);
  EXPECT_EQ(b_.NewRecordRequests(), (Rows{"y0007r0;3;4;;x", "y0007r0;3;5;;x"}));
  EXPECT_EQ(b_.Rows(2).size(), 2u);
  EXPECT_EQ(b_.Rows(0).size(), 0u);

  // Node 8195 reads places up to 3 only: a selection of 5 reads nothing, yet the progress
  // keys are written. Node 4651 is given 5 s to answer.
  b_.station().KNOTENADR = "8195";
  EXPECT_EQ(b_.Readout(0, 5), 0);
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS03"), "5");
  b_.station().KNOTENADR = "4651";
  EXPECT_EQ(b_.Readout(0, 5), 0);
  EXPECT_EQ(b_.station().TmOutRead, 5.0);
  EXPECT_EQ(b_.NewRecordRequests(), Rows{});
}

TEST_F(StationReadoutTest, TypeQuelmRestartsEveryFileFromTheRawTable) {
  b_.station().IERTyp = "Quelm";
  ASSERT_EQ(InfoAndReadout(), 0);
  b_.Add(4, 2);
  ASSERT_EQ(InfoAndReadout(), 0);
  // The newest stored row's position is read again, not stored again.
  const Rows reads = b_.NewRecordRequests();
  EXPECT_EQ(reads.front(), "y0007r0;4;10;;x");
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));
}

TEST_F(StationReadoutTest, TypeQuelmReadsARingThatTurnedOverFromItsOldest) {
  b_.station().IERTyp = "Quelm";
  ASSERT_EQ(InfoAndReadout(), 0);
  Rows expected = b_.Rows(2);
  ASSERT_EQ(expected.size(), 5u);
  // Every position of the ring of 20 faults has been written again since.
  b_.Add(3, 22);
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Pos Tm nicht Ok5  "));
  const Rows ring = b_.RingRows(2, 3);
  expected.insert(expected.end(), ring.begin(), ring.end());
  EXPECT_EQ(b_.Rows(2), expected);
  EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));

  // Two records more: the newest stored row is confirmed and reading goes on behind it.
  b_.Add(3, 2);
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_TRUE(HasLine(b_.lines.lines, "Z0007Pos Ok7"));
  EXPECT_EQ(b_.NewRecordRequests(),
            (Rows{"y0007r0;4;10;;x", "y0007r0;3;7;;x", "y0007r0;3;8;;x", "y0007r0;3;9;;x"}));
  expected.push_back(b_.Row(2, 3, 8));
  expected.push_back(b_.Row(2, 3, 9));
  EXPECT_EQ(b_.Rows(2), expected);
}

// Station "Z4651" keeps its switching file in its own clock; a readout cut off in that file and
// started again from what MinMaxTm booked stores each record once.
TEST_F(StationReadoutTest, StationZ4651StoresItsFile2OnceAfterAnInterruptedRun) {
  b_.station().iername = "Z4651";
  testing::CreateRawTable("Z4651", 8, false);
  ASSERT_EQ(InfoAndReadout(), 0);
  ASSERT_EQ(b_.Rows(2).size(), 5u);
  const TolvHSDatei booked = b_.station().HS_Datei[2];

  // Four records more; the check reads of both files and three records are answered, then
  // the link is lost.
  b_.Add(3, 4);
  ASSERT_EQ(b_.ReadInfo(), 2);
  for (int k = 0; k < 5; ++k) b_.peer.station().faults().Push(peers::Fault{});
  b_.peer.station().faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
  EXPECT_EQ(b_.Readout(), -1);
  EXPECT_EQ(b_.Rows(2).size(), 8u);

  // A new start of the program knows only what MinMaxTm booked.
  b_.peer.station().faults().SetAlways(peers::Fault{});
  b_.station().HS_Datei[2].HS_PosLastRead = booked.HS_PosLastRead;
  b_.station().HS_Datei[2].HS_PosLastReadTm = booked.HS_PosLastReadTm;
  ASSERT_EQ(InfoAndReadout(), 0);
  EXPECT_EQ(b_.Rows(2), b_.RingRows(2, 3));
}

TEST_F(StationReadoutTest, ANewestPositionOutsideTheRecordCountIsRefusedBeforeAnyRead) {
  struct Case {
    const char* name;
    int32_t newest;  // HS_PosBis
    int32_t count;   // HS_AnzDaten
  };
  const Case cases[] = {
      {"past the count", 25, 20},
      {"below 1", -2, 20},
      {"a negative count", 5, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rohdaten.Execute("DELETE FROM Z0007");
    rohdaten.Execute("DELETE FROM MinMaxTm");
    for (TolvHSDatei& h : b_.station().HS_Datei) h.HS_PosLastRead = h.HS_PosLastReadTm = 0;
    ASSERT_EQ(b_.ReadInfo(), 2);
    b_.station().HS_Datei[2].HS_PosBis = c.newest;
    b_.station().HS_Datei[2].HS_AnzDaten = c.count;
    b_.lines.lines.clear();
    b_.NewRecordRequests();
    // A read limit ends a reading that would never reach its end.
    EXPECT_EQ(b_.Readout(40), -1);
    EXPECT_EQ(b_.Rows(0), b_.RingRows(0, 4));  // the other file is read as ever
    EXPECT_EQ(b_.Rows(2), Rows{});
    EXPECT_EQ(b_.NewRecordRequests().size(), 10u);
    EXPECT_TRUE(
        HasLine(b_.lines.lines, "Fehler : FEHLER HS_PosBis = " + std::to_string(c.newest) +
                                    " ausserhalb HS_AnzDaten = " + std::to_string(c.count)));
  }
}

// A station of Mandant 5000 whose counters and minute data answer: the minute data are read
// and booked under place 3, the free places between are skipped.
TEST(StationReadoutMinuteData, MinuteDataAreReadAndBookedUnderTheirPlace) {
  MeterBasis basis;
  testing::StationReadoutBasis b;
  ASSERT_TRUE(b.peer.connected());
  MandantNr = "5000";
  b.Fill(4, 50, 4);
  b.Fill(9, 50, 6);
  ASSERT_EQ(b.ReadInfo(), 2);
  ASSERT_EQ(b.station().HS_AnzDateien, 4);
  EXPECT_EQ(b.Readout(), 0);
  EXPECT_EQ(b.Rows(3), b.RingRows(3, 9));
  EXPECT_EQ(b.Rows(0), b.RingRows(0, 4));
  EXPECT_EQ(RawRows(rohdaten, "SELECT DateiNr, HS_SatzNr FROM MinMaxTm ORDER BY DateiNr"),
            (Rows{"0|4", "3|6"}));
  EXPECT_EQ(Progress("PeakLastReadPosASCII_HS09"), "6");
  ResetAcquisitionState();
  ResetDevicesState();
}

// A station whose rows are written by an INSERT of their own (Z2519): a row holds every value
// the reply holds before its check field, up to the station's inputs, whatever the counter
// entry names; the columns behind stay empty, never the reply's check field; a value past the
// entry that is no number refuses its reply; the entry and the inputs stay as they were.
class StationReadoutInsertedRows : public ::testing::TestWithParam<testing::InsertedValuesCase> {
 protected:
  void TearDown() override {
    ResetAcquisitionState();
    ResetDevicesState();
  }
  MeterBasis basis_;
};

TEST_P(StationReadoutInsertedRows, RowsHoldTheValuesOfTheReply) {
  const testing::InsertedValuesCase& c = GetParam();
  testing::InsertedStation s(c, false);
  ASSERT_TRUE(s.Prepare());
  EXPECT_EQ(s.b.Readout(), 0) << LetzterFehler;
  EXPECT_EQ(s.Stored(), s.Expected());
  EXPECT_EQ(s.Lines(), s.ExpectedLines());
  EXPECT_EQ(s.b.station().HS_Datei[0].HS_AnzEing, c.entry);
  EXPECT_EQ(s.b.station().AnzEing, c.inputs);
}

INSTANTIATE_TEST_SUITE_P(Cases, StationReadoutInsertedRows,
                         ::testing::ValuesIn(testing::InsertedValuesCases()),
                         [](const ::testing::TestParamInfo<testing::InsertedValuesCase>& info) {
                           return testing::InsertedValuesName(info.param);
                         });

}  // namespace
}  // namespace orvo
