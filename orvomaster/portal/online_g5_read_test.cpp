/*
 * Tests the G5 read against a simulated station 4651 reachable over TCP and COM1, with Mandant
 * 005's export database on the embedded engine. SetUp creates the online table and opens the
 * shared appender rsOnlineLog; TearDown resets every module's state. One test reads successfully
 * over both links and appends each result to the online table. The other injects faults and a
 * malformed reply, then checks the codes, the protocol line and that nothing is stored.
 */
#include "orvomaster/portal/online_g5_read.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/portal/online_record.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
using peers::Fault;
using peers::FaultKind;

// Seconds between 01.01.1970 and the station's epoch 01.01.1980.
constexpr int32_t kStationEpoch = 315532800;

// The fields of station 4651's answer to "GM;G5;" after its address: "G5", then fields 1 to 43
// of the measuring period ("0" unless given), as the parse numbers them.
std::vector<std::string> G5Fields(const std::map<int, std::string>& given) {
  std::vector<std::string> fields{"G5"};
  // Fields are numbered from 1 to match the parse, so index 0 holds "G5" and k runs 1 to 43.
  for (int k = 1; k <= 43; ++k) {
    auto it = given.find(k);
    fields.push_back(it == given.end() ? "0" : it->second);
  }
  return fields;
}

// Station 4651 behind both links and Mandant 005's export database on the embedded engine with
// its online table and the shared appender open on it.
class OnlineG5ReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.connected());
    // A running clock from a fixed start keeps the yymmdd prefix of the trace file name that Trace
    // expects.
    testing::SetRunningClock(MandantStartFolder::DefaultNow());
    ResetDatabaseState();
    export_ = folder_.Open("Export.mdb");
    rohdaten = folder_.Open("Rohdaten.mdb");
    MandantNr = "005";
    AktTolv = peer_.collector();
    // Both the global AktTolv and the peer's collector carry the name Z4651, from which the trace
    // file name is built.
    AktTolv.iername = "Z4651";
    peer_.collector().iername = "Z4651";
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
    int16_t engine = 1;
    // Creating the table must report 1. Only then is rsOnlineLog opened on that table, so that
    // LumioOnlineTabelleAddDatensatz can append to it.
    ASSERT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 1) << LetzterFehler;
    ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(export_, rsOnlineLog, engine), 0);
  }
  void TearDown() override {
    ResetPortalState();
    ResetMBusState();
    ResetDevicesState();
    ResetDatabaseState();
  }
  int32_t Read(QuelmMPTyp& mp) {
    return LumioOnlineGM_G5_Abfragen(peer_.tcp(), peer_.comm(), mp, peer_.collector(), label_,
                                     grid_);
  }
  int32_t Rows() {
    db::Recordset rs;
    rs.Open("SELECT * FROM Lumio_Online_005", export_, db::adOpenStatic);
    return rs.RecordCount();
  }
  std::string Trace() const { return folder_.ReadFile("DB005/LOG005/261210Z4651OptG5.txt"); }

  JetConnectionFolder folder_;
  db::Connection export_;
  testing::QuelmStationPeer peer_{"4651", std::chrono::milliseconds(20)};
  PlainStatusLabel label_;
  platform::ui::FlexGrid grid_;
};

// A read from the station on either link becomes one controller record in the online table,
// its station time (standard time) stored in UTC.
TEST_F(OnlineG5ReadTest, AReadPeriodIsAppendedToTheOnlineTable) {
  for (const char* link : {"TCP/IP", "COM1"}) {
    SCOPED_TRACE(link);
    peer_.collector().VERBINDUNG = link;
    // The station counts from its 1980 epoch in standard time, so the current MEZ Tm minus the
    // epoch is what it reports. The parse adds the epoch back into mp.Tm.
    const int32_t station = GetTmMEZJetzt() - kStationEpoch;
    peer_.station().SetAnswer(
        "GM", G5Fields({{1, std::to_string(station)}, {7, "37"}, {9, "800"}, {42, "3"}}));
    QuelmMPTyp mp;
    ASSERT_EQ(Read(mp), 0) << LetzterFehler;
    EXPECT_EQ(peer_.collector().MsgSend, "y4651GM;G5;;x");
    EXPECT_EQ(peer_.collector().TmOutRead, 6.0);
    EXPECT_EQ(label_.Caption(), "Fertig Bef G5 lesen");
    EXPECT_EQ(mp.Tm, station + kStationEpoch);
    EXPECT_EQ(mp.MPNr, 37);
    EXPECT_EQ(GM_Status20mA, 3);
    EXPECT_EQ(grid_.TextMatrix(2, 1), "S y4651GM;G5;;x");

    const int32_t databox = 12;
    ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
    db::Recordset rs;
    rs.Open("SELECT Tm, MPNr, P_Max, GM_Status20mA FROM Lumio_Online_005 ORDER BY Nr DESC", export_,
            db::adOpenStatic);
    ASSERT_FALSE(rs.Eof());
    // The station time is MEZ, about 3600 s ahead of UTC. OnlineRecordTm therefore takes one hour
    // off, and the stored Tm lands within 5 s of the UTC clock.
    EXPECT_NEAR(platform::vb::CLng(rs.Fields("Tm").Value()), GetTmUTCJetzt(), 5);
    EXPECT_EQ(platform::vb::CLng(rs.Fields("MPNr").Value()), 37);
    EXPECT_EQ(platform::vb::CLng(rs.Fields("P_Max").Value()), 800);
  }
  // The loop ran once per link, so it leaves two rows and two trace lines.
  EXPECT_EQ(Rows(), 2);
  const std::string trace = Trace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 2);
  EXPECT_NE(trace.find("\tGM;G5=;y4651;G5;"), std::string::npos) << trace;
}

TEST_F(OnlineG5ReadTest, AFailedExchangeIsReportedInTheProtocolAndStoresNothing) {
  struct Case {
    const char* name;
    Fault fault;
    int32_t result;
  };
  Fault error_word = Fault::Of(FaultKind::kErrorWord);
  error_word.word = "FEHLER";
  // Each fault makes the exchange fail, so the result is the exchange's code minus 10: -12 for
  // silence and -13 for the station's error word.
  const Case cases[] = {
      {"silence", Fault::Of(FaultKind::kSilence), -12},
      {"station error", error_word, -13},
  };
  peer_.station().SetAnswer("GM", G5Fields({{1, "1000"}, {7, "37"}}));
  for (const Case& c : cases) {
    peer_.station().faults().Push(c.fault);
    QuelmMPTyp mp;
    mp.MPNr = 5;
    EXPECT_EQ(Read(mp), c.result) << c.name;
    // A failed exchange never reaches the parse, so mp keeps its preset MPNr.
    EXPECT_EQ(mp.MPNr, 5) << c.name;
    // The failure line goes on top of the protocol, carrying the exchange's code, which is the
    // result plus 10.
    EXPECT_NE(grid_.TextMatrix(1, 1).find(" Fehler lesen rc=" + std::to_string(c.result + 10)),
              std::string::npos)
        << c.name << ": " << grid_.TextMatrix(1, 1);
    // The wrapper gives -2 for any failure.
    peer_.station().faults().Push(c.fault);
    // The fault is pushed again because the Read above used the one pushed before it.
    EXPECT_EQ(
        LumioOnlineGM_G5_Lesen(peer_.tcp(), peer_.comm(), mp, peer_.collector(), label_, grid_), -2)
        << c.name;
  }
  // A reply that is no measuring period: the parse's code, the wrapper's -2.
  peer_.station().SetAnswer("GM", {"G0", "1"});
  QuelmMPTyp mp;
  // A "G0" reply passes the exchange but fails the parse, and the parse's -1 comes back unchanged,
  // without the 10 taken off.
  EXPECT_EQ(Read(mp), -1);
  // No path here appends, so the online table stays empty.
  EXPECT_EQ(Rows(), 0);
}

}  // namespace
}  // namespace orvo
