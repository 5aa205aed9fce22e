/*
 * Runs the online table and record functions against the MariaDB server of the tests, used as the
 * portal's MySQL server with engine type 5. The base fixture skips each test when no server is at
 * hand. Otherwise SetUp prepares a start folder for Mandant 005 and opens connection_ on the test
 * database, and TearDown resets the global state again. Layout reads the column definitions from
 * information_schema, so creation and extension can be compared column by column, including type
 * and nullability.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/portal/online_record.h"
#include "orvomaster/portal/online_table.h"
#include "orvomaster/portal/state.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;

// The online table on the portal's MySQL server (the private MariaDB of the tests).
class OnlineTableMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // When the base fixture skipped or failed, no start folder is made and no connection is
    // opened.
    if (IsSkipped() || HasFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    MandantNr = "005";
    connection_.Open(ConnectionText());
  }
  void TearDown() override {
    ResetPortalState();
    ResetMBusState();
    // The connection is closed before the global state is reset and before the base fixture's own
    // TearDown.
    connection_.Close();
    AktTolv = TolvTyp{};
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // One line per column of the table: "name type nullable", in order.
  std::string Layout() {
    // The query names the table in lower case, the form in which information_schema holds it here.
    // ORDINAL_POSITION keeps the table's column order, so two layouts are equal only when order,
    // types and nullability all agree.
    db::Recordset rs = connection_.Execute(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'lumio_online_005' "
        "ORDER BY ORDINAL_POSITION");
    std::string layout;
    for (; !rs.Eof(); rs.MoveNext()) {
      layout += platform::vb::CStr(rs.Fields(0).Value()) + " " +
                platform::vb::CStr(rs.Fields(1).Value()) + " " +
                platform::vb::CStr(rs.Fields(2).Value()) + "\n";
    }
    return layout;
  }

  std::unique_ptr<MandantStartFolder> folder_;
  db::Connection connection_;
};

TEST_F(OnlineTableMariaDbTest, CreatesTheTableAndAppendsThroughTheSharedRecordset) {
  int16_t engine = 5;
  ASSERT_EQ(LumioOnlineTabelleAnlegen(connection_, "005", engine), 1) << LetzterFehler;
  const std::string layout = Layout();
  // The first line is the key, reported as NR and not nullable. Each other column checked accepts
  // NULL.
  EXPECT_EQ(layout.substr(0, layout.find('\n')), "NR int(11) NO");
  EXPECT_NE(layout.find("\nTm int(11) YES\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("\nReihenfolge varchar(250) YES\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("\nSt_b double YES\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("\nGM_PMomtxt varchar(20) YES\n"), std::string::npos) << layout;
  // Counts the distinct indexed columns among Tm, TgNr and MPNr. A count of 3 means each column
  // flagged indexed got an index.
  db::Recordset indexes = connection_.Execute(
      "SELECT COUNT(DISTINCT COLUMN_NAME) FROM information_schema.STATISTICS WHERE "
      "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'lumio_online_005' AND "
      "COLUMN_NAME IN ('Tm', 'TgNr', 'MPNr')");
  EXPECT_EQ(platform::vb::CLng(indexes.Fields(0).Value()), 3);
  // The second call finds the table and returns 0. It changes no column, so the layout string is
  // the same.
  EXPECT_EQ(LumioOnlineTabelleAnlegen(connection_, "005", engine), 0);
  EXPECT_EQ(Layout(), layout);

  int16_t unset = 0;
  // Connecting with engine type 0 writes 5 back into `unset`.
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(connection_, rsOnlineLog, unset), 0)
      << LetzterFehler;
  EXPECT_EQ(unset, 5);
  // This row is appended straight through the shared appender, not through the record functions,
  // so the tab text arrives exactly as given.
  rsOnlineLog.Append({{"Tm", platform::vb::Variant(4600)},
                      {"GM_PMomTxt", platform::vb::Variant("120\t0\t35\t0\t")}});
  db::Recordset rs = connection_.Execute("SELECT Tm, GM_PMomtxt FROM Lumio_Online_005");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(platform::vb::CLng(rs.Fields(0).Value()), 4600);
  EXPECT_EQ(platform::vb::CStr(rs.Fields(1).Value()), "120\t0\t35\t0\t");
}

// Controller and motor records on the server: the safety powers in their whole-number
// columns, the power text cut only where its column is that short, and a
// refused append leaving the appender ready for the next.
TEST_F(OnlineTableMariaDbTest, RecordsOnTheServer) {
  int16_t engine = 5;
  ASSERT_EQ(LumioOnlineTabelleAnlegen(connection_, "005", engine), 1) << LetzterFehler;
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(connection_, rsOnlineLog, engine), 0)
      << LetzterFehler;
  // A unique index on MPNr lets a second record of the same period be refused.
  connection_.Execute("CREATE UNIQUE INDEX OnePeriod ON Lumio_Online_005 (MPNr)");
  QuelmMPTyp mp;
  // 7200 s ahead of UTC passes both tests of the time correction. The stored Tm therefore lands
  // within 5 s of the present UTC time, as checked below.
  mp.Tm = GetTmUTCJetzt() + 7200;  // a station on summer time
  mp.MPNr = 1;
  mp.Reihenfolge = "2;1";
  P_Sicherheit = 12.5;
  // -3.5 lies between -4 and -3. Half to even gives -4.
  P_SicherheitMom = -3.5;
  GM_PMomTxt = "12000;13000;14000;15000;";
  const int32_t databox = 3;
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;
  // Same MPNr 1, so the insert is refused and -1 comes back.
  EXPECT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), -1);
  EXPECT_FALSE(LetzterFehler.empty());

  // An older portal's column is a text(20), which holds the whole text.
  connection_.Execute("ALTER TABLE Lumio_Online_005 MODIFY GM_PMomtxt TEXT(20)");
  // The appender is opened again on the altered table before the next append.
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(connection_, rsOnlineLog, engine), 0);
  mp.MPNr = 2;
  // A new MPNr keeps clear of the unique index.
  ASSERT_EQ(LumioOnlineTabelleAddDatensatz(rsOnlineLog, mp, databox), 0) << LetzterFehler;

  db::Recordset rs = connection_.Execute(
      "SELECT Tm, P_Sicherheit, P_SicherheitMom, GM_PMomtxt, Reihenfolge FROM Lumio_Online_005 "
      "ORDER BY MPNr");
  ASSERT_FALSE(rs.Eof());
  EXPECT_NEAR(platform::vb::CLng(rs.Fields(0).Value()), GetTmUTCJetzt(), 5);
  // The Doubles reach their whole-number columns rounded half to even, as on Jet.
  EXPECT_EQ(platform::vb::CLng(rs.Fields(1).Value()), 12);
  EXPECT_EQ(platform::vb::CLng(rs.Fields(2).Value()), -4);
  // In the first row the 24-character text is cut to the varchar(20).
  EXPECT_EQ(platform::vb::CStr(rs.Fields(3).Value()), "12000\t13000\t14000\t15");
  EXPECT_EQ(platform::vb::CStr(rs.Fields(4).Value()), "2;1");
  rs.MoveNext();
  ASSERT_FALSE(rs.Eof());
  // The second row, written into the TEXT(20) column, keeps all 24 characters.
  EXPECT_EQ(platform::vb::CStr(rs.Fields(3).Value()), "12000\t13000\t14000\t15000\t");
  rs.MoveNext();
  // There is no third row, so the refused append left nothing.
  EXPECT_TRUE(rs.Eof());

  // Motor records into a table the test makes.
  connection_.Execute(
      "CREATE TABLE gm_motoren (Nr INT AUTO_INCREMENT PRIMARY KEY, Databox_ID INT, "
      "MotorNr DOUBLE, Tm INT, Status INT, PMom INT, PSoll INT, PKorr INT, PKorrNeg INT, "
      "TmStart INT, ArbeitMP DOUBLE, TmAusgeschaltet INT, AktStatusTm INT, AnzEin INT, "
      "TmBtrh INT, Grund DOUBLE, TgNr DOUBLE, peaknr INT)");
  OnlineLogAppender motoren;
  ASSERT_TRUE(motoren.Open(connection_, "gm_motoren")) << LetzterFehler;
  GM_MotorTabelle motors{};
  // Only motor 2 has a switch-off time. The other three hold 0 and are stored as 0, so the sum is
  // 10000 - 3600 = 6400.
  motors[2].TmAusgeschaltet = 10000;
  motors[2].ArbeitMP = 1.25;
  ASSERT_EQ(LumioOnlineTabelleAddGMDatensatz(motors, motoren, mp, 8), 0) << LetzterFehler;
  db::Recordset m = connection_.Execute(
      "SELECT COUNT(*), SUM(TmAusgeschaltet), SUM(ArbeitMP), MIN(Databox_ID) FROM gm_motoren");
  EXPECT_EQ(platform::vb::CLng(m.Fields(0).Value()), 4);
  EXPECT_EQ(platform::vb::CLng(m.Fields(1).Value()), 10000 - 3600);
  EXPECT_DOUBLE_EQ(platform::vb::CDbl(m.Fields(2).Value()), 1.25);
  // The positive databox 8 is stored unchanged on every motor row, as MIN shows.
  EXPECT_EQ(platform::vb::CLng(m.Fields(3).Value()), 8);
}

// A table of an older installation, ending with P_Zugeschaltet, gains the second group's
// columns on the server and keeps its rows.
TEST_F(OnlineTableMariaDbTest, AnOlderTableGainsTheSecondGroup) {
  connection_.Execute(
      "CREATE TABLE Lumio_Online_005 (Nr INT AUTO_INCREMENT PRIMARY KEY, Databox_ID INT, Tm INT, "
      "P_Zugeschaltet INT)");
  connection_.Execute("INSERT INTO Lumio_Online_005 (Tm, P_Zugeschaltet) VALUES (1000, 7)");
  int16_t engine = 5;
  // 0 means the table was found. Only the second group's missing columns are added, since
  // P_Zugeschaltet is already there.
  ASSERT_EQ(LumioOnlineTabelleAnlegen(connection_, "005", engine), 0) << LetzterFehler;
  const std::string layout = Layout();
  // St_b right after P_Zugeschaltet shows the new columns added at the end of the table, in their
  // group order.
  EXPECT_NE(layout.find("P_Zugeschaltet int(11) YES\nSt_b double YES\n"), std::string::npos)
      << layout;
  EXPECT_NE(layout.find("\nGM_PMomtxt varchar(20) YES\n"), std::string::npos) << layout;
  db::Recordset rs = connection_.Execute("SELECT Tm, P_Zugeschaltet FROM Lumio_Online_005");
  ASSERT_FALSE(rs.Eof());
  // The existing row keeps its values through the extension.
  EXPECT_EQ(platform::vb::CLng(rs.Fields(0).Value()), 1000);
  EXPECT_EQ(platform::vb::CLng(rs.Fields(1).Value()), 7);
}

}  // namespace
}  // namespace orvo
