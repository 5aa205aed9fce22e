/*
 * Tests the creation and extension of Lumio_Online_005 on a Jet export database, and the opening
 * of the shared appender rsOnlineLog. kAllColumns is the full column order of a new table, key
 * first. Columns reads the names back from a SELECT *, so tables are compared by name and
 * position. SetUp sets AktTolv.iername because the creation writes it into its log line.
 */
#include "orvomaster/portal/online_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/state.h"
#include "platform/db/recordset.h"

namespace orvo {
namespace {

namespace db = platform::db;

// The column names of the online table in the order it is built.
const std::vector<std::string> kAllColumns = {"NR",
                                              "Databox_ID",
                                              "Tm",
                                              "P_Max",
                                              "P_Mom",
                                              "P_Trend",
                                              "P_TrendLZ",
                                              "P_Rest",
                                              "P_KorrPlus",
                                              "P_KorrMinus",
                                              "P_Diff",
                                              "P_EigenErz",
                                              "W_Mom",
                                              "W_EigenErz",
                                              "P_Max_Trafo",
                                              "TgNr",
                                              "MPNr",
                                              "TRest",
                                              "P_LastMP",
                                              "Reihenfolge",
                                              "P_RestzuRegeln",
                                              "P_AlleZugeschaltet",
                                              "P_AlleAbgeschaltet",
                                              "P_Reserve",
                                              "EingStatusAlle",
                                              "AusgStatusAlle",
                                              "QuelmStatus",
                                              "RestZuRegelnEingeschalteteGM",
                                              "P_Zugeschaltet",
                                              "St_b",
                                              "St_r",
                                              "St_b_NextMP",
                                              "St_r_NextMP",
                                              "P_Sicherheit",
                                              "P_SicherheitMom",
                                              "GM_Status20mA",
                                              "GM_PMomtxt"};

// An export database and a raw-data database on the embedded engine, Mandant 005.
class OnlineTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    export_ = folder_.Open("Export.mdb");
    rohdaten = folder_.Open("Rohdaten.mdb");
    MandantNr = "005";
    // The name appears in the creation's log line as "Z4651 Tabelle angelegt".
    AktTolv.iername = "Z4651";
  }
  void TearDown() override {
    ResetPortalState();
    AktTolv = TolvTyp{};
    ResetDatabaseState();
    ResetFoundationState();
  }

  // The field names come back in the table's column order, whether or not the table has rows.
  std::vector<std::string> Columns(const std::string& table) {
    db::Recordset rs = export_.Execute("SELECT * FROM " + table);
    std::vector<std::string> columns;
    for (int i = 0; i < rs.FieldCount(); ++i) columns.push_back(rs.Fields(i).Name());
    return columns;
  }

  JetConnectionFolder folder_;
  db::Connection export_;
};

TEST_F(OnlineTableTest, ANewMandantGetsTheWholeTableOnce) {
  int16_t engine = 1;
  // A new table gets group 1 and then group 2, which gives exactly kAllColumns, with the key
  // reported as NR.
  ASSERT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 1) << LetzterFehler;
  EXPECT_EQ(Columns("Lumio_Online_005"), kAllColumns);
  EXPECT_NE(folder_.LogText().find("Z4651 Tabelle angelegt"), std::string::npos);

  // The second call returns 0. The table exists and holds every group 2 column, so nothing
  // changes.
  EXPECT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 0);
  EXPECT_EQ(Columns("Lumio_Online_005"), kAllColumns);
}

TEST_F(OnlineTableTest, AnOlderTableGainsTheSecondGroupAndKeepsItsRows) {
  std::string older = "CREATE TABLE Lumio_Online_005 (Nr INTEGER PRIMARY KEY";
  // Entries 1 to 28 of kAllColumns are Databox_ID through P_Zugeschaltet, the layout of an older
  // installation, all as INTEGER.
  for (size_t i = 1; i <= 28; ++i) older += ", " + kAllColumns[i] + " INTEGER";
  export_.Execute(older + ")");
  export_.Execute("INSERT INTO Lumio_Online_005 (Nr, Tm, P_Zugeschaltet) VALUES (1, 1000, 7)");
  int16_t engine = 1;
  ASSERT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 0) << LetzterFehler;
  std::vector<std::string> expected = kAllColumns;
  // The test's own DDL spells the key Nr, and the table reports that spelling.
  expected[0] = "Nr";
  // Only the group 2 columns are added after P_Zugeschaltet. The group 1 columns already present
  // are not added again.
  EXPECT_EQ(Columns("Lumio_Online_005"), expected);
  db::Recordset rs = export_.Execute("SELECT Tm, P_Zugeschaltet FROM Lumio_Online_005");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields(0).Value(), platform::vb::Variant(1000));
  EXPECT_EQ(rs.Fields(1).Value(), platform::vb::Variant(7));
}

TEST_F(OnlineTableTest, RefusalsSendNothing) {
  int16_t engine = 1;
  // An empty Mandant text returns -1 before anything is sent.
  EXPECT_EQ(LumioOnlineTabelleAnlegen(export_, "", engine), -1);
  int16_t no_engine = 0;
  // Engine type 0 fails the creation with -2 and leaves the creation's message in LetzterFehler.
  EXPECT_EQ(LumioOnlineTabelleAnlegen(export_, "005", no_engine), -2);
  EXPECT_EQ(LetzterFehler, "Kein oder falscher Datenbanktyp(DBTyp) übergeben");
  // The table was not created, so reading it throws.
  EXPECT_THROW(export_.Execute("SELECT * FROM Lumio_Online_005"), std::exception);
}

TEST_F(OnlineTableTest, TheSharedAppenderAppendsRows) {
  int16_t engine = 1;
  ASSERT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 1);
  ASSERT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(export_, rsOnlineLog, engine), 0)
      << LetzterFehler;
  // A raw append through the opened appender shows it is bound to the new table.
  rsOnlineLog.Append({{"Tm", platform::vb::Variant(4600)}});
  db::Recordset rs = export_.Execute("SELECT Tm FROM Lumio_Online_005");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields(0).Value(), platform::vb::Variant(4600));
}

TEST_F(OnlineTableTest, EngineTypesOfTheRecordset) {
  int16_t engine = 1;
  ASSERT_EQ(LumioOnlineTabelleAnlegen(export_, "005", engine), 1);
  int16_t none = 0;
  // The result is not checked here, only that 5 is written back.
  LumioConnectOnlineTabelle_rsOnlineLog(export_, rsOnlineLog, none);
  EXPECT_EQ(none, 5);  // the portal's MySQL server is assumed
  int16_t sql_server = 3;
  // Engine type 3 is refused with -1. The appender was reset before that check, so its State is 0.
  EXPECT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(export_, rsOnlineLog, sql_server), -1);
  EXPECT_EQ(rsOnlineLog.State(), 0);
  // A Mandant text that is no plain name never reaches SQL.
  MandantNr = "005 x";
  // The appender does not open on the table named from this MandantNr, so -1 comes back.
  EXPECT_EQ(LumioConnectOnlineTabelle_rsOnlineLog(export_, rsOnlineLog, engine), -1);
  // The name check rejects this Mandant text, so the creation returns -2 without sending DDL.
  EXPECT_EQ(LumioOnlineTabelleAnlegen(export_, "005; DROP", engine), -2);
}

}  // namespace
}  // namespace orvo
