// The meter-list copy into a readings database on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_list_sync.h"
#include "orvomaster/masterdata/testing/isql_query.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_date.h"

namespace orvo {
namespace {

namespace db = platform::db;

// The basis database (SQLite, adobasis) holds meters 1 and 2 with stufe above 0 and meter 3
// with stufe 0; the readings database (ado_ZStaende on the scratch database) holds meter 1 in
// an older state and meter 9.
class MeterListSyncMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<DaoBasisFolder>();
    folder_->Execute(
        {"CREATE TABLE Zaehler (LZNR LONG, stufe LONG, ZName TEXT(40), ZOrt "
         "TEXT(40), Ablesedatum DATETIME, Faktor DOUBLE, NurQuelle TEXT(10))",
         "INSERT INTO Zaehler VALUES (1, 1, 'Neu eins', Null, Null, 2.5, 'q')",
         "INSERT INTO Zaehler VALUES (2, 2, 'Neu zwei', 'Halle 2', Null, 1, 'q')",
         "INSERT INTO Zaehler VALUES (3, 0, 'Aus', 'Keller', Null, 1, 'q')"});
    platform::db::dao::Recordset meter =
        daoBasis.OpenRecordset("SELECT * FROM Zaehler WHERE LZNR = 2");
    meter.Edit();
    meter.Fields("Ablesedatum").SetValue(platform::vb::SerialFromCivil(2025, 6, 30, 12, 0, 0));
    meter.Update();
    meter.Close();
    adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder_->BasisFile());
    auto session = Open();
    Run(*session,
        "CREATE TABLE zaehler (lznr INT NOT NULL PRIMARY KEY, stufe INT, ZName VARCHAR(8), "
        "ZOrt VARCHAR(40), Ablesedatum DATETIME, Faktor DOUBLE, NurZiel VARCHAR(10))");
    Run(*session,
        "INSERT INTO zaehler (lznr, stufe, ZName, ZOrt, NurZiel) VALUES "
        "(1, 1, 'Alt eins', 'Alter Ort', 'z'), (9, 1, 'Weg', 'Irgendwo', 'z')");
    ado_ZStaende.Open(ConnectionText());
  }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer(nullptr);
    folder_.reset();
    MariaDbTest::TearDown();
  }

  void Answer(int answer) {
    platform::ui::SetMsgBoxAnswerer(
        [answer](const std::string&, int, const std::string&) { return answer; });
  }
  // The target's rows as "lznr stufe ZName ZOrt Faktor NurZiel", by lznr.
  std::vector<std::string> TargetRows() {
    db::Recordset rs;
    rs.Open("SELECT * FROM zaehler ORDER BY lznr", ado_ZStaende, 3);
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string row;
      for (const char* name : {"lznr", "stufe", "ZName", "ZOrt", "Faktor", "NurZiel"}) {
        platform::vb::Variant v = rs.Fields(name).Value();
        row += (row.empty() ? "" : " ") + (v.IsNull() ? std::string("-") : platform::vb::CStr(v));
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::unique_ptr<DaoBasisFolder> folder_;
};

TEST_F(MeterListSyncMariaDbTest, KeepingTheListUpdatesAndAddsMeters) {
  Answer(platform::ui::vbNo);
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 2) << LetzterFehler;
  EXPECT_EQ(TargetRows(),
            (std::vector<std::string>{"1 1 Neu eins Alter Ort 2,5 z", "2 2 Neu zwei Halle 2 1 -",
                                      "9 1 Weg Irgendwo - z"}));
  db::Recordset rs;
  rs.Open("SELECT Ablesedatum FROM zaehler WHERE lznr = 2", ado_ZStaende, 3);
  EXPECT_EQ(platform::vb::CStr(rs.Fields(0).Value()), "30.06.2025 12:00:00");
}

TEST_F(MeterListSyncMariaDbTest, DeletingFirstLeavesExactlyTheSourceMeters) {
  Answer(platform::ui::vbYes);
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 2) << LetzterFehler;
  EXPECT_EQ(TargetRows(),
            (std::vector<std::string>{"1 1 Neu eins - 2,5 -", "2 2 Neu zwei Halle 2 1 -"}));
}

// A value too long for its column undoes the whole copy, the deletion included: isql, which
// does not go through this system's ODBC layer, reads the target as it was.
TEST_F(MeterListSyncMariaDbTest, AFailingCopyLeavesTheTargetAsItWas) {
  adobasis.Execute("UPDATE Zaehler SET ZName = 'viel zu lang' WHERE LZNR = 2");
  const std::vector<std::string> before = {"1|1|Alt eins|z", "9|1|Weg|z"};
  const std::string query = "SELECT lznr, stufe, ZName, NurZiel FROM zaehler ORDER BY lznr";
  ASSERT_EQ(testing::IsqlRows(ConnectionText(), query), before);
  for (int answer : {platform::ui::vbNo, platform::ui::vbYes}) {
    Answer(answer);
    EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), -3);
    EXPECT_FALSE(LetzterFehler.empty());
    EXPECT_EQ(testing::IsqlRows(ConnectionText(), query), before);
  }
}

// A target row of stufe 0 under a source meter's lznr (the key of the table) is updated:
// after the copy with deletion declined, isql reads each lznr once, and the meters with stufe
// above 0 in the shared columns.
TEST_F(MeterListSyncMariaDbTest, EachMeterOnceOverTheWholeTarget) {
  auto session = Open();
  Run(*session, "INSERT INTO zaehler (lznr, stufe, ZName, NurZiel) VALUES (2, 0, 'Ruht', 'z')");
  Answer(platform::ui::vbNo);
  EXPECT_EQ(ADO_ZaehlerlisteSynchronisieren(adobasis, ado_ZStaende), 2) << LetzterFehler;
  EXPECT_EQ(
      testing::IsqlRows(ConnectionText(),
                        "SELECT lznr, stufe, ZName, ZOrt, NurZiel FROM zaehler ORDER BY lznr"),
      (std::vector<std::string>{"1|1|Neu eins|Alter Ort|z", "2|2|Neu zwei|Halle 2|z",
                                "9|1|Weg|Irgendwo|z"}));
}

}  // namespace
}  // namespace orvo
