#include "orvomaster/acquisition/position_range_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/inserted_station_cases.h"
#include "orvomaster/acquisition/testing/station_readout_basis.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using testing::kEpoch;
using testing::kFirst;

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// One range read of station Z0007, whose counter-input file (number 4, list place 0) is a ring
// of 10 positions holding records 0 to 13: record k lies at position k % 10 + 1, so position
// 4 is the newest (k 13) and 5 the oldest (k 4).
struct RangeCase {
  std::string what;
  int32_t von;
  int32_t bis;
  int32_t limit;
  // Prepares the station, its memory or the raw table before the call.
  std::function<void(testing::StationReadoutBasis&)> prepare;
  int result;         // -100: Empty
  Rows reads;         // the positions asked, in order
  Rows stored;        // the positions whose records the raw table holds afterwards
  int32_t last_read;  // HS_PosLastRead of the file afterwards
  std::string line;   // a line the grid shows
};

void Nothing(testing::StationReadoutBasis&) {}

class PositionRangeReadTest : public ::testing::TestWithParam<RangeCase> {
 protected:
  void TearDown() override {
    ResetAcquisitionState();
    ResetDevicesState();
  }
  MeterBasis basis_;
};

TEST_P(PositionRangeReadTest, ReadsAndStoresTheRange) {
  const RangeCase& c = GetParam();
  testing::StationReadoutBasis b;
  ASSERT_TRUE(b.peer.connected());
  b.Fill(4, 10, 14);
  ASSERT_EQ(b.ReadInfo(), 1);
  b.NewRecordRequests();
  c.prepare(b);

  const platform::vb::Variant rc = ADO_Tolv_DatenholenVonPosBisPos(
      b.peer.tcp(), b.peer.comm(), 0, b.station(), b.label, b.lines, c.von, c.bis, c.limit);

  if (c.result == -100) {
    EXPECT_TRUE(rc.IsEmpty());
  } else {
    EXPECT_EQ(platform::vb::CLng(rc), c.result) << LetzterFehler;
  }
  Rows reads;
  for (const std::string& p : c.reads) reads.push_back("y0007r0;4;" + p + ";;x");
  EXPECT_EQ(b.NewRecordRequests(), reads);
  Rows stored;
  for (const std::string& p : c.stored) stored.push_back(b.Row(0, 4, std::stoi(p)));
  std::sort(stored.begin(), stored.end(), [](const std::string& x, const std::string& y) {
    return x.substr(x.find('|', 2)) < y.substr(y.find('|', 2));
  });
  if (!stored.empty()) {
    EXPECT_EQ(b.Rows(0), stored);
  } else if (c.what != "no table") {
    EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM Z0007"), Rows{"0"});
  }
  EXPECT_EQ(b.station().HS_Datei[0].HS_PosLastRead, c.last_read);
  // The link is closed after every call that opened it.
  if (!c.reads.empty()) {
    EXPECT_EQ(b.peer.tcp().State(), platform::net::Winsock::sckClosed);
  }
  EXPECT_TRUE(c.line.empty() || HasLine(b.lines.lines, c.line)) << c.line;
}

// Every record of the ring stored before: each store answers "already there".
void StoreAllBefore(testing::StationReadoutBasis& b) {
  for (int p = 1; p <= 10; ++p) {
    const peers::StationRecord r = b.memory().At(4, p);
    rohdaten.Execute("INSERT INTO Z0007 (TM, DateiNr, SatzNr, E001, E002) VALUES (" +
                     std::to_string(r.station_time + kEpoch) + ", 0, " + std::to_string(p) + ", " +
                     std::to_string(r.values.at(0)) + ", " + std::to_string(r.values.at(1)) + ")");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionRangeReadTest,
    ::testing::Values(
        // Across the end of the file: behind position 10 the reading goes on at 1.
        RangeCase{"wrap",
                  8,
                  2,
                  0,
                  Nothing,
                  0,
                  {"8", "2", "8", "9", "10", "1", "2"},
                  {"8", "9", "10", "1", "2"},
                  2,
                  "Gelesen Zähleingänge bis Pos 3"},
        RangeCase{"von 0", 0, 3, 0, Nothing, -100, {}, {}, 0, ""},
        RangeCase{"bis 0", 3, 0, 0, Nothing, -100, {}, {}, 0, ""},
        // The end holds an older record than the start: nothing is read beyond the two ends.
        RangeCase{"older end", 9, 7, 0, Nothing, -1, {"9", "7"}, {}, 0, ""},
        RangeCase{
            "empty end",
            6,
            8,
            0,
            [](testing::StationReadoutBasis& b) { b.memory().Put(4, 8, peers::StationRecord{}); },
            -1,
            {"6", "8"},
            {},
            0,
            ""},
        // A record whose time lies beyond the end's is read and passed over.
        RangeCase{"outside",
                  6,
                  9,
                  0,
                  [](testing::StationReadoutBasis& b) {
                    b.memory().Put(4, 7, peers::StationRecord{kFirst + 900 * 40, {7, 70}});
                  },
                  0,
                  {"6", "9", "6", "7", "8", "9"},
                  {"6", "8", "9"},
                  9,
                  ""},
        // Records in the table already do not count as refused: the whole ring is read, and
        // none is stored twice.
        RangeCase{"duplicates",
                  5,
                  4,
                  0,
                  StoreAllBefore,
                  0,
                  {"5", "4", "5", "6", "7", "8", "9", "10", "1", "2", "3", "4"},
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                  4,
                  ""},
        // The read limit: one record more than the limit is read.
        RangeCase{"limit",
                  5,
                  4,
                  2,
                  Nothing,
                  -2,
                  {"5", "4", "5", "6", "7"},
                  {"5", "6", "7"},
                  7,
                  "Gelesen Zähleingänge bis Pos 8"},
        // A failed read ends the range at once.
        RangeCase{"unreadable",
                  5,
                  9,
                  0,
                  [](testing::StationReadoutBasis& b) { b.memory().MakeUnreadable(4, 7); },
                  -3,
                  {"5", "9", "5", "6", "7", "7", "7"},
                  {"5", "6"},
                  6,
                  "Z0007 Fehler lesen Pos 7"},
        // A row that cannot be written ends the range; its record is not booked.
        RangeCase{"row not written",
                  5,
                  9,
                  0,
                  [](testing::StationReadoutBasis&) {
                    rohdaten.Execute("DROP TABLE Z0007");
                    testing::CreateRawTable("Z0007", 1, false);
                  },
                  -3,
                  {"5", "9", "5"},
                  {},
                  0,
                  ""},
        RangeCase{"no table",
                  5,
                  9,
                  0,
                  [](testing::StationReadoutBasis&) { rohdaten.Execute("DROP TABLE Z0007"); },
                  -2,
                  {"5", "9"},
                  {},
                  0,
                  "Fehler öffnen Tabelle Z0007"},
        // Cancelled: the record in hand is still stored.
        RangeCase{"cancel",
                  5,
                  9,
                  0,
                  [](testing::StationReadoutBasis&) { AbbruchAlle = "AbbrechenAlle"; },
                  -5,
                  {"5", "9", "5"},
                  {"5"},
                  5,
                  "Daten holen abgebrochen "},
        // Only the exact cancel texts count.
        RangeCase{"no cancel",
                  5,
                  6,
                  0,
                  [](testing::StationReadoutBasis&) { AbbruchAlle = "Nicht Abbrechen"; },
                  0,
                  {"5", "6", "5", "6"},
                  {"5", "6"},
                  6,
                  ""}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The range read judges and stores each reply as the readout does: Z0007's counter entry
// names five values while the station sends two, and the reply at position 9 holds a value
// that is no number.
class PositionRangeJudgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(b_.peer.connected());
    b_.Fill(4, 10, 14);
    ASSERT_EQ(b_.ReadInfo(), 1);
    b_.NewRecordRequests();
  }
  void TearDown() override {
    ResetAcquisitionState();
    ResetDevicesState();
  }
  int32_t Read(int32_t von, int32_t bis) {
    return platform::vb::CLng(ADO_Tolv_DatenholenVonPosBisPos(
        b_.peer.tcp(), b_.peer.comm(), 0, b_.station(), b_.label, b_.lines, von, bis, 0));
  }
  int Lines(const std::string& end) const {
    return static_cast<int>(std::count_if(b_.lines.lines.begin(), b_.lines.lines.end(),
                                          [&](const std::string& l) { return l.ends_with(end); }));
  }
  MeterBasis basis_;
  testing::StationReadoutBasis b_;
};

// The two values are stored, the three columns the reply lacks stay empty (never its check
// field, never 0), and one line says so.
TEST_F(PositionRangeJudgeTest, AWideEntryStoresTheValuesTheStationSends) {
  b_.station().HS_Datei[0].HS_AnzEing = 5;
  EXPECT_EQ(Read(8, 2), 0) << LetzterFehler;
  EXPECT_EQ(b_.Rows(0), (Rows{b_.Row(0, 4, 8), b_.Row(0, 4, 9), b_.Row(0, 4, 10), b_.Row(0, 4, 1),
                              b_.Row(0, 4, 2)}));
  EXPECT_EQ(RawRows(rohdaten,
                    "SELECT COUNT(*) FROM Z0007 WHERE E003 IS NOT NULL OR E004 IS NOT NULL OR "
                    "E005 IS NOT NULL"),
            Rows{"0"});
  EXPECT_EQ(Lines("\tZ0007 Datei 4 : Eintrag nennt 5 Werte, Station sendet 2"), 1);
  EXPECT_EQ(b_.station().HS_Datei[0].HS_AnzEing, 5);
}

// A refused reply is asked again and its position passed over after three refusals, with the
// readout's lines; the records around it are stored.
TEST_F(PositionRangeJudgeTest, ARefusedReplyIsAskedAgainAndPassedOver) {
  b_.memory().SetValueText(4, 9, 2, "abc");
  EXPECT_EQ(Read(8, 2), 0) << LetzterFehler;
  Rows asked;
  for (const char* p : {"8", "2", "8", "9", "9", "9", "10", "1", "2"}) {
    asked.push_back(std::string("y0007r0;4;") + p + ";;x");
  }
  EXPECT_EQ(b_.NewRecordRequests(), asked);
  EXPECT_EQ(b_.Rows(0),
            (Rows{b_.Row(0, 4, 8), b_.Row(0, 4, 10), b_.Row(0, 4, 1), b_.Row(0, 4, 2)}));
  EXPECT_EQ(Lines("\tZ0007 Satz auf Pos 9 : Wert ungültig in Eingang 2 : abc"), 3);
  EXPECT_EQ(Lines("\tZ0007 Pos 9 übersprungen nach 3 abgewiesenen Antworten"), 1);
}

// Fills positions 8, 9, 10, 1, 2 of file 4 in order of time, from two days ahead of the PC
// clock on; gives the Tm of position 8.
int32_t FillAheadOfTheClock(testing::StationReadoutBasis& b) {
  const long long ahead =
      static_cast<long long>(DateVarToTm(platform::vb::Variant(platform::vb::Now()), false)) +
      2 * 86400 - kEpoch;
  for (int p = 1; p <= 10; ++p) {
    b.memory().Put(4, p, peers::StationRecord{ahead + 900 * ((p + 2) % 10), {p, 10 * p}});
  }
  return static_cast<int32_t>(ahead + kEpoch);
}

std::string AheadText(int32_t tm) {
  return "Zeit liegt mehr als eine Stunde nach der PC-Zeit : " + TmToText(tm);
}

// A stretch whose every record lies more than an hour ahead of the PC clock stores nothing and
// fails, with one line naming the file and the reason.
TEST_F(PositionRangeJudgeTest, AStretchWhoseEveryRecordLiesAheadOfTheClockFails) {
  const int32_t first = FillAheadOfTheClock(b_);
  const int32_t last_read = b_.station().HS_Datei[0].HS_PosLastRead;
  EXPECT_EQ(Read(8, 2), -4);
  EXPECT_EQ(LetzterFehler, AheadText(first));
  EXPECT_EQ(b_.Rows(0), Rows{});
  EXPECT_EQ(Lines("\tZ0007 Datei 4 : " + AheadText(first)), 1);
  EXPECT_EQ(b_.station().HS_Datei[0].HS_PosLastRead, last_read);
}

// Beside a record it stores, records ahead of the clock leave the stretch read, with the line.
TEST_F(PositionRangeJudgeTest, RecordsAheadOfTheClockBesideAStoredOneAreNamed) {
  const int32_t first = FillAheadOfTheClock(b_);
  b_.memory().Put(4, 8, peers::StationRecord{kFirst + 900, {8, 80}});
  EXPECT_EQ(Read(8, 2), 0) << LetzterFehler;
  EXPECT_EQ(b_.Rows(0).size(), 1u);
  EXPECT_EQ(Lines("\tZ0007 Datei 4 : " + AheadText(first + 900)), 1);
}

// A stretch that fails for its refusals leaves the reason of its first refusal in LetzterFehler,
// as its line ends, whatever text an earlier error left there: the judge's or the store's,
// whichever came first, at the exit after too many refusals as when every answer was refused.
struct FailedStretchCase {
  std::string what;
  int32_t von;
  int32_t bis;
  // Prepares the station's memory; gives the reason expected.
  std::function<std::string(testing::StationReadoutBasis&)> prepare;
  size_t stored;  // rows stored before the read gave up
};

// Makes the counter file a ring of 30 whose position 1 holds a sound record, stored first, and
// whose positions 2 to 30 are refused: with their second value "abc", or (`ahead`) stamped
// from two days ahead of the PC clock on. Gives the reason of position 2.
std::string SoundFirstThenRefused(testing::StationReadoutBasis& b, bool ahead) {
  b.Fill(4, 30, 30);
  const long long later =
      static_cast<long long>(DateVarToTm(platform::vb::Variant(platform::vb::Now()), false)) +
      2 * 86400 - kEpoch;
  for (int p = 2; p <= 30; ++p) {
    if (ahead) {
      b.memory().Put(4, p, peers::StationRecord{later + 900 * p, {p, 10 * p}});
    } else {
      b.memory().SetValueText(4, p, 2, "abc");
    }
  }
  EXPECT_EQ(b.ReadInfo(), 1);
  return ahead ? AheadText(static_cast<int32_t>(later + 1800 + kEpoch))
               : "Satz auf Pos 2 : Wert ungültig in Eingang 2 : abc";
}

class PositionRangeFailureTest : public PositionRangeJudgeTest,
                                 public ::testing::WithParamInterface<FailedStretchCase> {};

TEST_P(PositionRangeFailureTest, AFailedStretchNamesItsFirstRefusal) {
  const FailedStretchCase& c = GetParam();
  const std::string reason = c.prepare(b_);
  LetzterFehler = "Fehler einer früheren Verbindung";
  EXPECT_EQ(Read(c.von, c.bis), -4);
  EXPECT_EQ(LetzterFehler, reason);
  EXPECT_GE(Lines(reason), 1);
  EXPECT_EQ(b_.Rows(0).size(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionRangeFailureTest,
    ::testing::Values(
        FailedStretchCase{"every answer refused", 7, 10,
                          [](testing::StationReadoutBasis& b) {
                            for (int p = 7; p <= 10; ++p) b.memory().SetValueText(4, p, 2, "abc");
                            return std::string("Satz auf Pos 7 : Wert ungültig in Eingang 2 : abc");
                          },
                          0},
        // Position 8 is refused by the judge before the store refuses the others.
        FailedStretchCase{"judged before stored", 8, 2,
                          [](testing::StationReadoutBasis& b) {
                            FillAheadOfTheClock(b);
                            b.memory().SetValueText(4, 8, 2, "abc");
                            return std::string("Satz auf Pos 8 : Wert ungültig in Eingang 2 : abc");
                          },
                          0},
        FailedStretchCase{
            "too many refused answers", 1, 30,
            [](testing::StationReadoutBasis& b) { return SoundFirstThenRefused(b, false); }, 1},
        FailedStretchCase{
            "too many refused stores", 1, 30,
            [](testing::StationReadoutBasis& b) { return SoundFirstThenRefused(b, true); }, 1}),
    [](const ::testing::TestParamInfo<FailedStretchCase>& info) {
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The gap fill of station Z2519, whose rows an INSERT of its own writes, takes from each reply
// as many values as the readout does.
class PositionRangeInsertedRows : public ::testing::TestWithParam<testing::InsertedValuesCase> {
 protected:
  void TearDown() override {
    ResetAcquisitionState();
    ResetDevicesState();
  }
  MeterBasis basis_;
};

TEST_P(PositionRangeInsertedRows, RowsHoldTheValuesOfTheReply) {
  const testing::InsertedValuesCase& c = GetParam();
  testing::InsertedStation s(c, false);
  ASSERT_TRUE(s.Prepare());
  EXPECT_EQ(platform::vb::CLng(ADO_Tolv_DatenholenVonPosBisPos(
                s.b.peer.tcp(), s.b.peer.comm(), 0, s.b.station(), s.b.label, s.b.lines, 1, 6, 0)),
            0)
      << LetzterFehler;
  EXPECT_EQ(s.Stored(), s.Expected());
  EXPECT_EQ(s.Lines(), s.ExpectedLines());
  EXPECT_EQ(s.b.station().HS_Datei[0].HS_AnzEing, c.entry);
  EXPECT_EQ(s.b.station().AnzEing, c.inputs);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionRangeInsertedRows,
                         ::testing::ValuesIn(testing::InsertedValuesCases()),
                         [](const ::testing::TestParamInfo<testing::InsertedValuesCase>& info) {
                           return testing::InsertedValuesName(info.param);
                         });

TEST(PositionRangeReadLinkTest, ALinkThatDoesNotOpenGivesMinusSix) {
  MeterBasis basis;
  testing::StationReadoutBasis b;
  b.Fill(4, 10, 14);
  ASSERT_EQ(b.ReadInfo(), 1);
  b.NewRecordRequests();
  TolvTyp& s = b.station();
  b.peer.tcp().Close();
  s.Status = "";
  s.VERBINDUNG = "TCP";
  s.MODEMNR = "127.0.0.1";
  s.IP_Port = testing::ClosedLoopbackPort();
  s.TmOutConnect = 0.5;
  const platform::vb::Variant rc =
      ADO_Tolv_DatenholenVonPosBisPos(b.peer.tcp(), b.peer.comm(), 0, s, b.label, b.lines, 5, 9, 0);
  EXPECT_EQ(platform::vb::CLng(rc), -6);
  EXPECT_EQ(b.NewRecordRequests(), Rows{});
  ResetAcquisitionState();
  ResetDevicesState();
}

TEST(PositionRangeReadLinkTest, AnErrorTrappedClosesTheLinkToo) {
  MeterBasis basis;
  testing::StationReadoutBasis b;
  ASSERT_EQ(b.peer.tcp().State(), platform::net::Winsock::sckConnected);
  // A memory file outside the list.
  const platform::vb::Variant rc = ADO_Tolv_DatenholenVonPosBisPos(
      b.peer.tcp(), b.peer.comm(), 12, b.station(), b.label, b.lines, 5, 9, 0);
  EXPECT_EQ(platform::vb::CLng(rc), -9);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(b.peer.tcp().State(), platform::net::Winsock::sckClosed);
  ResetAcquisitionState();
  ResetDevicesState();
}

}  // namespace
}  // namespace orvo
