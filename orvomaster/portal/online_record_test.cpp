#include "orvomaster/portal/online_record.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;

TEST(OnlineRecordTmTest, StationTimeIsBroughtToUtc) {
  const int32_t utc = 1'700'000'000;
  const int32_t mez = utc + 3600;
  struct Case {
    int32_t station;
    int32_t stored;
  };
  const Case cases[] = {
      {utc, utc},                // a station on UTC stays
      {utc + 3500, utc + 3500},  // not more than 3500 s ahead of UTC
      {mez, utc},                // standard time: one hour off
      {mez + 3500, utc + 3500},  // exactly 3500 s ahead of standard time: only the UTC test
      {mez + 3600, utc},         // summer time: both tests
      {utc - 86400, utc - 86400},
  };
  for (const Case& c : cases) EXPECT_EQ(OnlineRecordTm(c.station, mez, utc), c.stored) << c.station;
}

// The online table of Mandant 005 on an export database of the embedded engine, with the
// shared recordset open on it.
class OnlineRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    export_ = folder_.Open("Export.mdb");
    rohdaten = folder_.Open("Rohdaten.mdb");  // the creation asks its engine
    MandantNr = "005";
    int16_t engine = 1;
    ASSERT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 1) << LetzterFehler;
    ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(export_, rsOnlineLog, engine), 0);
  }
  void TearDown() override {
    ResetPortalState();
    ResetMBusState();
    AktTolv = TolvTyp{};
    ResetDatabaseState();
    ResetFoundationState();
  }

  db::Recordset Rows() {
    db::Recordset rs;
    rs.Open("SELECT * FROM Lumio_Online_005 ORDER BY Nr", export_, db::adOpenStatic);
    return rs;
  }

  JetConnectionFolder folder_;
  db::Connection export_;
};

TEST_F(OnlineRecordTest, AppendsTheStationValuesWithItsDatabox) {
  QuelmMPTyp mp;
  mp.Tm = GetTmUTCJetzt() + 3600;  // a station on standard time
  mp.P_Max = 500;
  mp.MPNr = 37;
  mp.TgNr = 19700;
  mp.Reihenfolge = "2;1;3";
  mp.St_b = 1.25;
  P_Sicherheit = 12.5;
  P_SicherheitMom = 13.5;
  GM_Status20mA = 3;
  GM_PMomTxt = "120;0;35;0;";
  const int32_t databox = 77;
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;

  db::Recordset rs = Rows();
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("Databox_ID").Value()), 77);
  EXPECT_NEAR(static_cast<double>(platform::vb::CLng(rs.Fields("Tm").Value())), mp.Tm - 3600, 2);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("P_Max").Value()), 500);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("MPNr").Value()), 37);
  EXPECT_EQ(platform::vb::CStr(rs.Fields("Reihenfolge").Value()), "2;1;3");
  EXPECT_DOUBLE_EQ(platform::vb::CDbl(rs.Fields("St_b").Value()), 1.25);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("P_Sicherheit").Value()), 12);  // half to even
  EXPECT_EQ(platform::vb::CLng(rs.Fields("P_SicherheitMom").Value()), 14);
  EXPECT_EQ(platform::vb::CStr(rs.Fields("GM_PMomtxt").Value()), "120\t0\t35\t0\t");
  EXPECT_EQ(GM_PMomTxt, "120;0;35;0;");
}

TEST_F(OnlineRecordTest, AFailedAppendLeavesNoRowBehind) {
  QuelmMPTyp mp;
  mp.Tm = GetTmUTCJetzt();
  // Longer than the column's 20 characters: the update is refused.
  GM_PMomTxt = "12000;13000;14000;15000;";
  const int32_t databox = 5;
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  // The next append stores its own values alone.
  GM_PMomTxt = "1;2;";
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  db::Recordset rs = Rows();
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(platform::vb::CStr(rs.Fields("GM_PMomtxt").Value()), "1\t2\t");

  // A closed recordset stores nothing.
  rsOnlineLog.Close();
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(Rows().RecordCount(), 1);
}

}  // namespace
}  // namespace orvo
