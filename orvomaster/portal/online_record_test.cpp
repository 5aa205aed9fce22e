/*
 * Checks the controller and motor records of the portal on a Jet export database, and the time
 * correction they share. OnlineRecordTm is tested alone against a fixed clock. The fixture creates
 * Lumio_Online_005 for Mandant 005 and opens the shared rsOnlineLog on it, so each record test
 * appends through the same global appender the program uses. TearDown resets the portal, mbus,
 * database and foundation state and AktTolv, because the functions under test read and write these
 * globals.
 */
#include "orvomaster/portal/online_record.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;

// With mez one hour ahead of utc, each case runs through both tests. mez + 3600 is 3600 s ahead of
// mez, so 3600 s come off. The result is still 3600 s ahead of utc, so 3600 s more come off,
// giving utc. utc + 3500 passes neither test, since neither gap is more than 3500 s.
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
  // The station time is streamed with each check so a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(OnlineRecordTm(c.station, mez, utc), c.stored) << c.station;
}

// The online table of Mandant 005 on an export database of the embedded engine, with the
// shared recordset open on it.
class OnlineRecordTest : public ::testing::Test {
 protected:
  // The state reset comes first so no connection or error text of an earlier test is seen.
  void SetUp() override {
    ResetDatabaseState();
    export_ = folder_.Open("Export.mdb");
    rohdaten = folder_.Open("Rohdaten.mdb");  // the creation asks its engine
    MandantNr = "005";
    int16_t engine = 1;
    // A fresh database must give 1 (created) and the appender must open (0), since every record
    // test reads its rows from this table.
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

  // A static cursor ordered by the key Nr gives the rows in the order they were appended and a
  // known RecordCount.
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
  // Two identical appends both succeed: apart from its key the table holds no uniqueness rule.
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;

  db::Recordset rs = Rows();
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("Databox_ID").Value()), 77);
  // The station runs one hour ahead, so only the standard-time hour comes off. The 2 s tolerance
  // covers the clock moving between the two reads of GetTmUTCJetzt.
  EXPECT_NEAR(static_cast<double>(platform::vb::CLng(rs.Fields("Tm").Value())), mp.Tm - 3600, 2);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("P_Max").Value()), 500);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("MPNr").Value()), 37);
  EXPECT_EQ(platform::vb::CStr(rs.Fields("Reihenfolge").Value()), "2;1;3");
  EXPECT_DOUBLE_EQ(platform::vb::CDbl(rs.Fields("St_b").Value()), 1.25);
  EXPECT_EQ(platform::vb::CLng(rs.Fields("P_Sicherheit").Value()), 12);  // half to even
  // 13.5 lies between 13 and 14 and goes to the even neighbour, 14.
  EXPECT_EQ(platform::vb::CLng(rs.Fields("P_SicherheitMom").Value()), 14);
  // The stored text has tabs for semicolons, while the global keeps its semicolons, as the next
  // check shows.
  EXPECT_EQ(platform::vb::CStr(rs.Fields("GM_PMomtxt").Value()), "120\t0\t35\t0\t");
  EXPECT_EQ(GM_PMomTxt, "120;0;35;0;");
}

TEST_F(OnlineRecordTest, AFailedAppendLeavesNoRowBehind) {
  // A second record of the same period is refused by the table.
  export_.Execute("CREATE UNIQUE INDEX OnePeriod ON Lumio_Online_005 (MPNr)");
  QuelmMPTyp mp;
  mp.Tm = GetTmUTCJetzt();
  mp.MPNr = 4;
  GM_PMomTxt = "1;2;";
  const int32_t databox = 5;
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  GM_PMomTxt = "3;4;";
  // The second record has the same MPNr 4 as the first, so the unique index refuses the insert and
  // -1 comes back.
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  // The next append stores its own values alone.
  mp.MPNr = 5;
  GM_PMomTxt = "5;6;";
  // If the refused values "3;4;" were left pending they would show in this row. The check below
  // expects only "5;6;".
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  db::Recordset rs = Rows();
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(platform::vb::CStr(rs.Fields("GM_PMomtxt").Value()), "1\t2\t");
  rs.MoveNext();
  EXPECT_EQ(platform::vb::CStr(rs.Fields("GM_PMomtxt").Value()), "5\t6\t");
  EXPECT_EQ(platform::vb::CLng(rs.Fields("MPNr").Value()), 5);

  // A closed appender stores nothing.
  rsOnlineLog.Close();
  mp.MPNr = 6;
  // After Close the append fails with -1, and the row count stays at 2.
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(Rows().RecordCount(), 2);
}

TEST_F(OnlineRecordTest, ALongPowerTextIsCutToItsColumnAndTheRecordStored) {
  QuelmMPTyp mp;
  mp.Tm = GetTmUTCJetzt();
  // 24 characters against the column's 20 on the embedded engine.
  GM_PMomTxt = "12000;13000;14000;15000;";
  const int32_t databox = 5;
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  db::Recordset rs = Rows();
  ASSERT_EQ(rs.RecordCount(), 1);
  // The first three values with their separators are 18 characters, and "15" makes the column's
  // 20. The rest, "000;", is dropped while the record is still stored.
  EXPECT_EQ(platform::vb::CStr(rs.Fields("GM_PMomtxt").Value()), "12000\t13000\t14000\t15");
  EXPECT_EQ(GM_PMomTxt, "12000;13000;14000;15000;");
}

TEST_F(OnlineRecordTest, TheAppenderOutlivesANewExportConnection) {
  adoExport = export_;
  int16_t engine = 1;
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(adoExport, rsOnlineLog, engine), 0);
  // The program connects the portal anew: adoExport becomes another connection object.
  adoExport = db::Connection();
  QuelmMPTyp mp;
  mp.Tm = GetTmUTCJetzt();
  const int32_t databox = 9;
  // The appender keeps working after adoExport is replaced, and the row lands in export_'s table.
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  EXPECT_EQ(Rows().RecordCount(), 1);
}

// The motor records go to a table the caller opens the appender on; the system makes none.
TEST_F(OnlineRecordTest, MotorRecordsOfFourMotors) {
  export_.Execute(
      "CREATE TABLE Motoren (Nr INTEGER PRIMARY KEY, Databox_ID INTEGER, MotorNr DOUBLE, "
      "Tm INTEGER, Status INTEGER, PMom INTEGER, PSoll INTEGER, PKorr INTEGER, PKorrNeg INTEGER, "
      "TmStart INTEGER, ArbeitMP DOUBLE, TmAusgeschaltet INTEGER, AktStatusTm INTEGER, "
      "AnzEin INTEGER, TmBtrh INTEGER, Grund DOUBLE, TgNr DOUBLE, peaknr INTEGER)");
  OnlineLogAppender motoren;
  ASSERT_TRUE(motoren.Open(export_, "Motoren")) << LetzterFehler;
  GM_MotorTabelle motors{};
  const int32_t station = 1'700'003'600;  // a quarter-hour boundary in standard time
  for (size_t i = 0; i < 4; ++i) {
    motors[i].Status = static_cast<uint8_t>(i);
    motors[i].PMom = 100 + static_cast<int32_t>(i);
    motors[i].TmStart = station - 600;
    motors[i].ArbeitMP = 2.5;
    motors[i].Grund = 7;
    // GM_TmAktStatus is a global indexed by motor, not a field of the motor table. Its value goes
    // to the AktStatusTm column.
    GM_TmAktStatus[i] = station - 60;
  }
  // The switch-off times cover zero, a negative value, an ordinary time and 1. The first two are
  // stored as 0. The others lose 3600 s, so 1 becomes 1 - 3600 = -3599.
  motors[0].TmAusgeschaltet = 0;
  motors[1].TmAusgeschaltet = -5;
  motors[2].TmAusgeschaltet = station - 300;
  motors[3].TmAusgeschaltet = 1;
  QuelmMPTyp mp;
  mp.Tm = station;
  // A databox of -3 tests the rule that 0 or less is stored as 0.
  ASSERT_EQ(LumioOnlineTabelleAddGMDatensatz(motors, motoren, mp, -3), 0) << LetzterFehler;

  db::Recordset rs;
  rs.Open("SELECT * FROM Motoren ORDER BY Nr", export_, db::adOpenStatic);
  ASSERT_EQ(rs.RecordCount(), 4);
  const int32_t switched_off[] = {0, 0, station - 3900, 1 - 3600};
  for (int i = 0; i < 4; ++i, rs.MoveNext()) {
    auto lng = [&rs](const char* column) { return platform::vb::CLng(rs.Fields(column).Value()); };
    EXPECT_EQ(lng("Databox_ID"), 0);
    EXPECT_EQ(lng("MotorNr"), i);
    // Every time loses 3600 s. Tm becomes station - 3600, TmStart becomes station - 600 - 3600 =
    // station - 4200, and AktStatusTm becomes station - 60 - 3600 = station - 3660.
    EXPECT_EQ(lng("Tm"), station - 3600);
    EXPECT_EQ(lng("Status"), i);
    EXPECT_EQ(lng("PMom"), 100 + i);
    EXPECT_EQ(lng("TmStart"), station - 4200);
    EXPECT_DOUBLE_EQ(platform::vb::CDbl(rs.Fields("ArbeitMP").Value()), 2.5);
    EXPECT_EQ(lng("TmAusgeschaltet"), switched_off[i]) << i;
    EXPECT_EQ(lng("AktStatusTm"), station - 3660);
    EXPECT_EQ(lng("Grund"), 7);
    // Day and quarter hour of the station time itself.
    EXPECT_EQ(lng("TgNr"), (station - 1) / 86400);
    EXPECT_EQ(lng("peaknr"), MessperiodeDesTages(station));
  }

  // A table without the motor columns: the first append fails.
  OnlineLogAppender wrong;
  ASSERT_TRUE(wrong.Open(export_, "Lumio_Online_005"));
  // The online table lacks the motor columns such as MotorNr, so the first motor's append fails.
  // -99 comes back with " err=" in LetzterFehler.
  EXPECT_EQ(LumioOnlineTabelleAddGMDatensatz(motors, wrong, mp, 4), -99);
  EXPECT_NE(LetzterFehler.find(" err="), std::string::npos) << LetzterFehler;
  OnlineLogAppender closed;
  // An appender that was never opened also gives -99, with 3704 after " err=".
  EXPECT_EQ(LumioOnlineTabelleAddGMDatensatz(motors, closed, mp, 4), -99);
  EXPECT_NE(LetzterFehler.find(" err=3704"), std::string::npos) << LetzterFehler;
}

}  // namespace
}  // namespace orvo
