// The raw record store with the raw data on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// Runs the store against a MariaDB server that MariaDbTest provides. Each test starts and ends
// with the database state reset and a mandant folder "005" in place, and SetUp stops early when
// the base test is skipped or has already failed.
class RawRecordStoreMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    rohdaten.Open(ConnectionText());
    // Every test starts from the station record testing::StationZ2519; the 77 expected in
    // Databox_ID below comes in with it.
    record_ = testing::StationZ2519();
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // "SatzNr;DateiNr;Tm;DT;Databox_ID;E001;E002;E003" of every row, by NR.
  static std::string Rows(const std::string& table) {
    db::Recordset rs;
    rs.Open("SELECT * FROM " + table + " ORDER BY NR", rohdaten);
    std::string rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      for (const char* name :
           {"SatzNr", "DateiNr", "TM", "DT", "Databox_ID", "E001", "E002", "E003"}) {
        vb::Variant v = rs.Fields(name).Value();
        // Values are written as vb::CStr renders them, which gives the expected "5,5" and the
        // dd.mm.yyyy date, and a Null is written as "N".
        rows += (v.IsNull() ? std::string("N") : vb::CStr(v)) + ";";
      }
      rows += "\n";
    }
    return rows;
  }

  std::unique_ptr<MandantStartFolder> folder_;
  TolvTyp record_;
};

TEST_F(RawRecordStoreMariaDbTest, RowsOnTheServerCarryTheirDataboxAndExactValues) {
  testing::CreateRawTable("S2519", 3, true);
  db::Recordset rs = testing::OpenRawTable("S2519");
  // With the table name changed to an S table, the row goes through the recordset and not through
  // the Z2519 INSERT.
  record_.iername = "S2519";
  ASSERT_EQ(ADO_RohdatensatzSpeichern(rs, record_, "R;17;1000;1101004800;5.5;-3;", 0, 0, false,
                                      true, RawLineKind::kStationTime),
            0)
      << LetzterFehler;
  // Time 1000 plus the station base 315532800 gives Tm 315533800 again, so the recordset refuses
  // the line with -2 and the table keeps one row.
  EXPECT_EQ(ADO_RohdatensatzSpeichern(rs, record_, "R;18;1000;1;1;1;", 0, 0, false, true,
                                      RawLineKind::kStationTime),
            -2);
  rs.Close();
  // In file 0, register 1101004800 is read as a single and stored as 20, and 1000 s after the 1980
  // base is 00:16:40.
  EXPECT_EQ(Rows("S2519"), "17;0;315533800;01.01.1980 00:16:40;77;20;5,5;-3;\n");
}

TEST_F(RawRecordStoreMariaDbTest, TheZ2519InsertBindsItsValues) {
  testing::CreateRawTable("Z2519", 3, true);
  db::Recordset rs = testing::OpenRawTable("Z2519");
  ASSERT_EQ(ADO_RohdatensatzSpeichern(rs, record_, "R;17;1000;1101004800;5.5;-3;", 0, 10, false,
                                      true, RawLineKind::kStationTime),
            0)
      << LetzterFehler;
  // Offset 0 gives Tm 315533800, which is not the 315533810 of record 17, so the row is stored.
  // Its file is 3, so the register stays unconverted.
  ASSERT_EQ(ADO_RohdatensatzSpeichern(rs, record_, "R;18;1000;1101004800;2;-3;", 3, 0, false, true,
                                      RawLineKind::kStationTime),
            0)
      << LetzterFehler;
  rs.Close();
  EXPECT_EQ(Rows("Z2519"),
            "17;0;315533810;01.01.1980 00:16:50;77;20;5,5;-3;\n"
            "18;3;315533800;01.01.1980 00:16:40;77;1101004800;2;-3;\n");
}

}  // namespace
}  // namespace orvo
