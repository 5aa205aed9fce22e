/*
 * Exercises the memory-file requests against a QuelmStationPeer for node 0007, whose memory,
 * faults and heard requests the tests set and inspect. Fill lays records 900 s apart from kT1, so
 * position p of a file holds kT1 + 900·(p−1). The record-read tests check the exact request text,
 * the retries and the -2 and -3 results. A parameter table checks the list rebuilt from several
 * file sets; the rest covers the minute-data rule, the single info read and the display loop.
 */
#include "orvomaster/acquisition/station_file_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

// Station times (seconds since 01.01.1980) of a few records; Tm = station time + 315532800.
constexpr long long kT1 = 1404298800;

class StationFileCommandsTest : public ::testing::Test {
 protected:
  // Node 0007 makes every request start with "y0007".
  explicit StationFileCommandsTest(const std::string& node = "0007") : peer_(node) {}
  void SetUp() override { ASSERT_TRUE(peer_.connected()); }
  // Restores the globals changed by the reads and by MandantNr.
  void TearDown() override {
    ResetDevicesState();
    ResetFoundationState();
  }
  peers::StationMemory& memory() { return peer_.station().memory(); }
  TolvTyp& station() { return peer_.collector(); }
  // Gives file `number` a ring of `size` with `records` quarter-hour records from kT1.
  void Fill(int number, int size, int records) {
    memory().SetFile(number, size);
    // Record k carries the values k and 10·k.
    for (int k = 0; k < records; ++k) memory().Add(number, kT1 + 900LL * k, {k, 10 * k});
  }
  std::vector<std::string> Heard() { return peer_.station().RequestsHeard(); }
  int32_t Read(int32_t i, int32_t position, std::string& answer, int32_t& tm, int32_t tries = 3) {
    return Quelm_HS_PosLesen(peer_.tcp(), peer_.comm(), station(), i, position, answer, tm, tries);
  }

  testing::QuelmStationPeer peer_;
};

TEST_F(StationFileCommandsTest, RecordReadSendsTheRequestAsWrittenAndTakesTheStationTime) {
  memory().SetFile(4, 2000);
  // Put stores one record at a chosen position, so the answer's position field reads 1234.
  memory().Put(4, 1234, peers::StationRecord{kT1, {17, 18}});
  TolvHSDatei& entry = station().HS_Datei[0];
  entry.HS_Nr = 4;
  // Field 1 of the answer holds the position.
  entry.HS_SpalteSpPlatzNr = 1;
  std::string answer;
  int32_t tm = -5;
  ASSERT_EQ(Read(0, 1234, answer, tm), 0);  // an empty read command stands for "r0"
  EXPECT_EQ(Heard(), std::vector<std::string>{"y0007r0;4;1234;;x"});
  EXPECT_EQ(tm, kT1 + 315532800);
  // The answer holds node, position, station time, then the record's values.
  EXPECT_EQ(answer.substr(0, 28), "y0007;1234;1404298800;17;18;");

  // An empty position answers at once with -3 and Tm 0.
  tm = -5;
  // Position 1 holds nothing, so the read stops after one request instead of using its 3 tries.
  EXPECT_EQ(Read(0, 1, answer, tm), -3);
  EXPECT_EQ(tm, 0);
  EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(StationFileCommandsTest, RecordReadRepeatsAWrongOrMissingAnswerUpToItsTries) {
  Fill(4, 10, 5);
  station().HS_Datei[0].HS_Nr = 4;
  station().HS_Datei[0].HS_SpalteSpPlatzNr = 1;
  std::string answer;
  int32_t tm = 0;
  // One answer naming another position, then the right one.
  memory().AnswerOtherPosition(1);
  // Position 3 is the third record, kT1 + 2·900; the wrong answer costs one extra request.
  EXPECT_EQ(Read(0, 3, answer, tm), 0);
  EXPECT_EQ(tm, kT1 + 1800 + 315532800);
  EXPECT_EQ(Heard().size(), 2u);
  // Always another position, a failure word, silence: -2 after the tries, Tm 0.
  memory().AnswerOtherPosition(3);
  // Three wrong answers use up the 3 tries: 3 more requests, and tm is reset to 0.
  EXPECT_EQ(Read(0, 3, answer, tm), -2);
  EXPECT_EQ(tm, 0);
  EXPECT_EQ(Heard().size(), 5u);
  peers::Fault word = peers::Fault::Of(peers::FaultKind::kErrorWord);
  word.word = "FEHLER";
  peer_.station().faults().Push(word);
  peer_.station().faults().Push(word);
  // Two queued error words with 2 tries give -2 after 2 requests.
  EXPECT_EQ(Read(0, 3, answer, tm, 2), -2);
  memory().MakeUnreadable(4, 2);
  EXPECT_EQ(Read(0, 2, answer, tm, 2), -2);
  // Gives 2 + 3 + 2 + 2 requests in all.
  EXPECT_EQ(Heard().size(), 9u);
}

// What the list holds after Quelm_HS_DateiInfo_Lesen: per place number, name and count.
struct Place {
  int index;
  int number;
  std::string name;
  int records;
};

// One row of the parameter table: the Mandant, the files the station holds, the expected count and
// HS_AnzDateien, the filled places and whether number 9 was asked.
struct InfoCase {
  const char* what;
  std::string mandant;
  std::vector<std::pair<int, int>> files;  // memory-file number, records held
  int found;
  int list_count;
  std::vector<Place> places;
  bool minute_data_asked;
};

class StationFileInfoTest : public StationFileCommandsTest,
                            public ::testing::WithParamInterface<InfoCase> {};

TEST_P(StationFileInfoTest, RebuildsTheListFromTheFilesThatAnswer) {
  const InfoCase& c = GetParam();
  MandantNr = c.mandant;
  for (auto [number, records] : c.files) Fill(number, 500, records);
  // A stale entry that the rebuild must free.
  station().HS_Datei[7].HS_Nr = 7;  // an old entry goes
  // Set to check that the reset keeps read progress.
  station().HS_Datei[0].HS_PosLastRead = 33;
  EXPECT_EQ(Quelm_HS_DateiInfo_Lesen(peer_.tcp(), peer_.comm(), station()), c.found);
  EXPECT_EQ(station().HS_AnzDateien, c.list_count);
  for (int i = 0; i <= kMaxHSDateiNr; ++i) {
    const TolvHSDatei& e = station().HS_Datei[i];
    auto expected = std::find_if(c.places.begin(), c.places.end(),
                                 [i](const Place& p) { return p.index == i; });
    // Every place not listed must be free: number 0 and no position.
    if (expected == c.places.end()) {
      EXPECT_EQ(e.HS_Nr, 0) << i;
      EXPECT_EQ(e.HS_PosBis, 0) << i;
      continue;
    }
    EXPECT_EQ(e.HS_Nr, expected->number) << i;
    EXPECT_EQ(e.HS_DName, expected->name) << i;
    EXPECT_EQ(e.HS_AnzDaten, expected->records) << i;
    // Positions count from 1, so the oldest is 1 and the newest equals the record count.
    EXPECT_EQ(e.HS_PosVon, 1) << i;
    EXPECT_EQ(e.HS_PosBis, expected->records) << i;
    EXPECT_EQ(e.HS_PosVonTm, kT1 + 315532800) << i;
    EXPECT_EQ(e.HS_PosBisTm, kT1 + 900LL * (expected->records - 1) + 315532800) << i;
    EXPECT_EQ(e.HS_BefRead, "r0");
  }
  EXPECT_EQ(station().HS_Datei[0].HS_PosLastRead, 33);  // the last read position stays
  const std::vector<std::string> heard = Heard();
  EXPECT_EQ(heard.front(), "y0007g0;01;;x");
  // The bool compares as 0 or 1 against the number of minute-data requests.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "y0007g0;09;;x"), c.minute_data_asked);
}

// Four station kinds are covered. With all five files, number 5 loses place 3 to number 1 and 4
// are found. With number 5 alone, number 4 holds only 2 records, so 1 is found and HS_AnzDateien
// is 4. Mandant 5000 puts counters and minute data at places 0 and 3. With no file at all, both
// counts are 0.
INSTANTIATE_TEST_SUITE_P(
    Stations, StationFileInfoTest,
    ::testing::Values(InfoCase{"all five: the temperatures keep place 3",
                               "005",
                               {{1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}},
                               4,
                               4,
                               {{3, 1, "Temperatur", 6},
                                {1, 2, "Schalthandlungen", 7},
                                {2, 3, "Störungen", 8},
                                {0, 4, "Zähleingänge", 9}},
                               false},
                      InfoCase{"analog inputs alone take place 3; two records count as none",
                               "005",
                               {{5, 3}, {4, 2}},
                               1,
                               4,
                               {{3, 5, "AnalogEingänge", 3}},
                               false},
                      InfoCase{"Mandant 5000: counters and minute data, places between stay free",
                               "5000",
                               {{4, 20}, {9, 30}},
                               2,
                               4,
                               {{0, 4, "Zähleingänge", 20}, {3, 9, "Minutendaten", 30}},
                               true},
                      InfoCase{"no file", "005", {}, 0, 0, {}, false}),
    [](const ::testing::TestParamInfo<InfoCase>& info) {
      // Names the cases Case0, Case1 and so on from the table index.
      return "Case" + std::to_string(info.index);
    });

TEST_F(StationFileCommandsTest, MinuteDataFollowNodeOrMandantAndSetTheCurrentPosition) {
  Fill(4, 500, 20);
  Fill(9, 500, 30);
  // Neither Mandant 5000 nor a listed node, so number 9 is never asked despite its 30 records.
  MandantNr = "005";
  EXPECT_EQ(Quelm_HS_DateiInfo_Lesen(peer_.tcp(), peer_.comm(), station()), 1);
  EXPECT_EQ(station().PeakAktSpeicherPlatz, 20);
  EXPECT_EQ(station().AnzPeak, 20);
  EXPECT_EQ(station().HS_AnzDateien, 1);

  // Node 8853 is on the minute-data list without Mandant 5000.
  testing::QuelmStationPeer other("8853");
  ASSERT_TRUE(other.connected());
  other.station().memory().SetFile(9, 500);
  // 30 minute records 60 s apart; the newest, k = 29, gives PeakAktSpeicherPlatzTm.
  for (int k = 0; k < 30; ++k) other.station().memory().Add(9, kT1 + 60LL * k);
  EXPECT_EQ(Quelm_HS_DateiInfo_Lesen(other.tcp(), other.comm(), other.collector()), 1);
  EXPECT_EQ(other.collector().HS_Datei[3].HS_Nr, 9);
  // Only place 3 is used, yet HS_AnzDateien is 4 so the list reaches it.
  EXPECT_EQ(other.collector().HS_AnzDateien, 4);
  // While the minute data have no place of their own, they give the current position.
  EXPECT_EQ(other.collector().PeakAktSpeicherPlatz, 30);
  EXPECT_EQ(other.collector().PeakAktSpeicherPlatzTm, kT1 + 60 * 29 + 315532800);
}

TEST_F(StationFileCommandsTest, SingleInfoReadFillsOneEntryOrClearsItAfterThreeFailures) {
  Fill(2, 100, 12);
  TolvHSDatei& entry = station().HS_Datei[1];
  entry.HS_Nr = 2;
  entry.HS_BefInfo = "g";  // what a free entry loaded from the table holds
  ASSERT_EQ(Quelm_HS_DateiInfoLesenEinzeln(peer_.tcp(), peer_.comm(), station(), 1), 1);
  // The too-short command became "g0", and HS_Nr 2 is written in two digits.
  EXPECT_EQ(Heard(), std::vector<std::string>{"y0007g0;02;;x"});
  EXPECT_EQ(entry.HS_BefInfo, "g0");
  EXPECT_EQ(entry.HS_PosBis, 12);
  EXPECT_EQ(entry.HS_AnzDaten, 12);
  EXPECT_EQ(entry.HS_TabDateiNr, 3);  // the place of number 1, this entry's index

  peers::Fault word = peers::Fault::Of(peers::FaultKind::kErrorWord);
  word.word = "FEHLER";
  // Every answer is the error word, so all 3 requests fail.
  peer_.station().faults().SetAlways(word);
  EXPECT_EQ(Quelm_HS_DateiInfoLesenEinzeln(peer_.tcp(), peer_.comm(), station(), 1), -3);
  // One earlier request plus 3.
  EXPECT_EQ(Heard().size(), 4u);
  EXPECT_EQ(entry.HS_PosBis, 0);
  EXPECT_EQ(entry.HS_AnzDaten, 0);
  EXPECT_EQ(entry.HS_TabDateiNr, 0);
  // 12 lies beyond the list: -1 with no request.
  EXPECT_EQ(Quelm_HS_DateiInfoLesenEinzeln(peer_.tcp(), peer_.comm(), station(), 12), -1);

  // An answer without the five fields: 0 at once.
  peer_.station().faults().SetAlways(peers::Fault{});
  // A two-field answer is an answer without info: one request, result 0.
  peer_.station().SetAnswer("g0", {"1", "2"});
  EXPECT_EQ(Quelm_HS_DateiInfoLesenEinzeln(peer_.tcp(), peer_.comm(), station(), 1), 0);
  EXPECT_EQ(Heard().size(), 5u);
}

TEST_F(StationFileCommandsTest, InfoDisplayTellsNewDataAndLeavesFreeEntriesAlone) {
  Fill(4, 500, 20);
  Fill(9, 500, 30);
  MandantNr = "5000";
  ASSERT_EQ(Quelm_HS_DateiInfo_Lesen(peer_.tcp(), peer_.comm(), station()), 2);
  ASSERT_EQ(station().HS_AnzDateien, 4);
  // Last read positions equal to the newest ones mean nothing new.
  station().HS_Datei[0].HS_PosLastRead = 20;
  station().HS_Datei[3].HS_PosLastRead = 30;
  PlainStatusLabel label;
  const size_t before = Heard().size();
  EXPECT_EQ(Quelm_HS_DateiInfoAnzeigen(peer_.comm(), peer_.tcp(), station(), label), 0);
  // Entries 1 and 2 are free: two requests, none for them.
  EXPECT_EQ(Heard().size(), before + 2);
  EXPECT_EQ(Heard().back(), "y0007g0;09;;x");
  // The label keeps the caption of the last entry asked, entry 3.
  EXPECT_EQ(label.Caption(), "Z0007 Lese Datei-Info Minutendaten DNr = 3");
  EXPECT_EQ(station().HS_Datei[1].HS_Nr, 0);

  // One more counter record moves HS_PosBis to 21, past the last read 20.
  memory().Add(4, kT1 + 900 * 20);
  EXPECT_EQ(Quelm_HS_DateiInfoAnzeigen(peer_.comm(), peer_.tcp(), station(), label), -1);

  // A copy with no list entries is not asked at all and reports 0.
  TolvTyp empty = station();
  empty.HS_AnzDateien = 0;
  const size_t asked = Heard().size();
  EXPECT_EQ(Quelm_HS_DateiInfoAnzeigen(peer_.comm(), peer_.tcp(), empty, label), 0);
  EXPECT_EQ(Heard().size(), asked);
}

}  // namespace
}  // namespace orvo
