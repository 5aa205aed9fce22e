/*
 * Checks Quelm_MPLesen against a station peer that serves a G9 period state, in a mandant folder
 * whose log folder receives the Opt trace file and the per-node day databases. Period builds one
 * full state, and RowCount counts the Online rows of a day file. The tests cover a full read with
 * trace, log and row; short answers and failed exchanges that leave mp as it was; two stations
 * kept apart; a collector name unfit for a file name; and an overflowing field.
 */
#include "orvomaster/devices/quelm_online_read.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvomaster/database/schema/mandant_install.h"
#include "orvomaster/devices/quelm_online_answer.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/codepage.h"
#include "platform/vb/convert.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using ::testing::HasSubstr;

// kWinterNoonTm is kWinterNoon plus 315532800, the shift the tests expect between station time and
// Tm.
constexpr long long kWinterNoon = 1421409600;  // station time of 15.01.2025 12:00:00
constexpr int32_t kWinterNoonTm = 1736942400;

// A full period state; the rest power carries a thousands apostrophe.
peers::QuelmPeriodState Period(long long station_time = kWinterNoon) {
  peers::QuelmPeriodState p;
  p.station_time = station_time;
  p.max_power = 1500;
  p.rest_power = 1234.5;
  p.trend_power = 812.25;
  p.momentary_power = 790.5;
  p.energy = 123.75;
  p.seconds_left = 431;
  p.switched_off = 250;
  p.outputs = 65535;
  p.inputs = 200;
  p.period_number = 48;
  p.last_period = 123.46;
  p.st_b = 0.125;
  p.st_r = 2.5;
  return p;
}

// The number of rows of a day file of the log folder.
int32_t RowCount(const std::string& path) {
  // Opens the day file as a database and counts the rows of its Online table; each successful read
  // adds one.
  platform::db::Connection connection;
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
  platform::db::Recordset rs = connection.Execute("SELECT COUNT(*) AS n FROM Online");
  const int32_t n = platform::vb::CLng(rs.Fields("n").Value());
  connection.Close();
  return n;
}

class QuelmOnlineReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared device state is reset first, so counters and offsets left by another test do not leak
    // in.
    ResetDevicesState();
    testing::SetRunningClock(MandantStartFolder::DefaultNow());
    NeueQuelmLogVorlage(DBPath, MandantNr);
  }
  void TearDown() override { ResetDevicesState(); }
  int32_t Read(testing::QuelmStationPeer& peer) {
    return Quelm_MPLesen(peer.tcp(), peer.comm(), peer.collector(), mp_, trace_);
  }
  std::string DayFile(const std::string& node) const {
    return folder_ / ("DB005/LOG005/QuelmOnline" + node + "_20250115.mdb");
  }
  MandantStartFolder folder_{"005"};
  QuelmMPTyp mp_;
  std::string trace_;
};

TEST_F(QuelmOnlineReadTest, ReadsThePeriodWritesTraceLogAndRow) {
  testing::QuelmStationPeer peer("0012");
  ASSERT_TRUE(peer.connected());
  peer.station().SetPeriodState(Period());
  TolvTyp& c = peer.collector();
  // Set to 3 so the test shows the read overwriting it with 1 s.
  c.TmOutRead = 3;
  ASSERT_EQ(Read(peer), 0) << LetzterFehler;
  EXPECT_EQ(c.MsgSend, "y0012G9;;x");
  EXPECT_DOUBLE_EQ(c.TmOutRead, 1.0);
  EXPECT_THAT(c.MsgRead, HasSubstr(";1'234,5;"));
  // The running clock moves on while the test works, so GeraetTm may lie up to 30 s from the start
  // time.
  EXPECT_NEAR(c.GeraetTm, DateToTm(platform::vb::Variant(MandantStartFolder::DefaultNow())), 30);

  EXPECT_EQ(mp_.Tm, kWinterNoonTm);
  EXPECT_EQ(mp_.MPNummer, 48);
  EXPECT_DOUBLE_EQ(mp_.PRestWert, 1234.5);
  EXPECT_EQ(mp_.P_KorrPlus, 250);
  EXPECT_EQ(mp_.P_LastMP, 124);
  // The state's st_b of 0.125 is expected back as 0.13.
  EXPECT_DOUBLE_EQ(mp_.St_b, 0.13);
  EXPECT_DOUBLE_EQ(mp_.St_r, 2.5);
  EXPECT_EQ(trace_,
            "  ('Z0012', 15.01.2025 12:00:00, 48, 431, 1500, 812,25, 790,5, 123,75, 1234,5, 250, "
            "0, 0, 0, 0, 0, 65535, 200) ");
  // Derived values come from Quelm_MPWerteUmrechnen afterwards: P_Trend 812 from a trend power of
  // 812.25, and the day number from Tm - 1.
  Quelm_MPWerteUmrechnen(mp_);
  EXPECT_EQ(mp_.P_Trend, 812);
  EXPECT_EQ(mp_.TgNr, (kWinterNoonTm - 1) / 86400);

  // The Opt line follows a tab, ends in CR LF and holds exactly the answer kept in MsgRead.
  EXPECT_THAT(folder_.ReadFile("DB005/LOG005/261210Z0012Opt.txt"),
              HasSubstr("\tOpt=;" + c.MsgRead + "\r\n"));
  // The answer holds an apostrophe and still keeps its row.
  EXPECT_EQ(RowCount(DayFile("0012")), 1);
}

TEST_F(QuelmOnlineReadTest, ShortAnswersAndFailedExchangesLeaveTheRecord) {
  testing::QuelmStationPeer peer("0012");
  ASSERT_TRUE(peer.connected());
  mp_.Tm = 77;
  mp_.P_KorrPlus = 5;
  const QuelmMPTyp before = mp_;
  struct Case {
    int fields;
    int32_t result;
  };
  // Eighteen fields is one short of the least of 19 and gives -2; 19 and 36 fields are read.
  for (const Case& k : {Case{3, -2}, Case{18, -2}, Case{19, 0}, Case{36, 0}}) {
    mp_ = before;
    peers::QuelmPeriodState period = Period();
    period.field_count = k.fields;
    peer.station().SetPeriodState(period);
    EXPECT_EQ(Read(peer), k.result) << k.fields;
    // Only a failure promises an untouched record; a successful read fills it.
    if (k.result != 0) {
      EXPECT_EQ(mp_, before) << k.fields;
    }
  }
  // Nineteen fields: P_KorrPlus (field 13) is there, the period number (29) is not.
  peers::QuelmPeriodState period = Period();
  period.field_count = 19;
  peer.station().SetPeriodState(period);
  ASSERT_EQ(Read(peer), 0);
  EXPECT_EQ(mp_.P_KorrPlus, 250);
  EXPECT_EQ(mp_.MPNummer, 0);
  EXPECT_EQ(mp_.P_LastMP, 0);

  // A failure word on every attempt uses up the three attempts and gives -3, and silence gives -2;
  // neither touches mp.
  mp_ = before;
  peers::Fault error_word = peers::Fault::Of(peers::FaultKind::kErrorWord);
  error_word.word = "FEHLER";
  peer.station().faults().SetAlways(error_word);
  EXPECT_EQ(Read(peer), -3);
  EXPECT_EQ(mp_, before);
  peer.station().faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
  EXPECT_EQ(Read(peer), -2);
  EXPECT_EQ(mp_, before);
}

TEST_F(QuelmOnlineReadTest, TwoStationsReadAlternatelyKeepAllTheirRows) {
  testing::QuelmStationPeer first("0001");
  testing::QuelmStationPeer second("0002");
  ASSERT_TRUE(first.connected() && second.connected());
  // The two nodes are read in turn with times one second apart, checking that each node's rows
  // land in its own day file and none are lost.
  for (int i = 0; i < 3; ++i) {
    first.station().SetPeriodState(Period(kWinterNoon + 60 * i));
    second.station().SetPeriodState(Period(kWinterNoon + 60 * i + 1));
    ASSERT_EQ(Read(first), 0);
    ASSERT_EQ(Read(second), 0);
  }
  EXPECT_EQ(RowCount(DayFile("0001")), 3);
  EXPECT_EQ(RowCount(DayFile("0002")), 3);
}

TEST_F(QuelmOnlineReadTest, ACollectorNameThatIsNoPlainFileNameWritesNoTraceFile) {
  testing::QuelmStationPeer peer("0012");
  ASSERT_TRUE(peer.connected());
  peer.station().SetPeriodState(Period());
  // A path part makes the name no plain file name: no Opt file is written in the log folder or its
  // parent, a log line appears instead, and the row is still written.
  peer.collector().iername = "../Z0012";
  ASSERT_EQ(Read(peer), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/261210Z0012Opt.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DB005/LOG005/261210Z0012Opt.txt"));
  // The log file is Cp1252 text, so it is converted before the match.
  EXPECT_THAT(platform::text::Cp1252ToUtf8(folder_.Log()),
              HasSubstr("Ungültiger Name für eine Datei : ../Z0012"));
  EXPECT_EQ(RowCount(DayFile("0012")), 1);
}

TEST_F(QuelmOnlineReadTest, AFieldThatDoesNotFitReachesTheCallerWithTheAnswerKept) {
  testing::QuelmStationPeer peer("0012");
  ASSERT_TRUE(peer.connected());
  std::vector<std::string> fields(34, "0");
  fields[12] = "3e10";  // field 13, the switched-off power, past the Long range
  peer.station().SetAnswer("G9", fields);
  // Error 6 is the overflow from the P_KorrPlus conversion, which runs outside any guarded step.
  EXPECT_EQ(platform::vb::ErrorOf([&] { Read(peer); }), 6);
  EXPECT_EQ(peer.collector().MsgRead, peer.Answer(fields));
  // No day file exists, because the row step after the failing field never ran.
  EXPECT_FALSE(std::filesystem::exists(DayFile("0012")));
}

}  // namespace
}  // namespace orvo
