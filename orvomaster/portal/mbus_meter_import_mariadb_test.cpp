#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/portal/mbus_meter_import.h"
#include "orvomaster/portal/testing/counter_file_fixtures.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/fs/path_map.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

constexpr int32_t kT = 1700000100;

// The M-Bus meters' transfer with the portal on the private MariaDB server: Mandant 005's basis
// with meter 4 (an RB6 file) and meter 3 (a 15-minute file); customer "005" (id 50) with meters
// 201 (lznr 4) and 202 (lznr 3) in the M-Bus databox 20 and 204 (lznr 4) in databox 7.
class MBusMeterImportMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    basis_ = std::make_unique<MeterBasis>();
    DatenPath = ".\\Daten\\";
    std::filesystem::create_directory("Daten");
    basis_->Basis({"DELETE FROM tagrp",
                   "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 5)",
                   "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (3, 'Strom', 3)"});
    for (const std::string& meter : std::vector<std::string>{
             "4, 'M-Bus', 1, 3, 'Strom', 2, 7, Null", "3, 'VIRTUELL', 1, 1, 'Strom', 2, 4, Null"}) {
      basis_->Basis(
          {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, "
           "TaGemessen, MBIndex, TARIF, STUFE, FAKTOR, IMPULSE, ZStellen, ZNR) VALUES (" +
           meter + ", 1, 2, 10, 6, 'Z-" + meter.substr(0, 1) + "')"});
    }
    adoExport.SetCursorLocation(platform::db::adUseClient);
    adoExport.Open(ConnectionText());
    testing::LoadPortalSchema(adoExport);
    for (const char* sql :
         {"INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (50, '005')",
          "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_lznr) "
          "VALUES (201, 50, 20, 4), (202, 50, 20, 3), (204, 50, 7, 4)"}) {
      adoExport.Execute(sql);
    }
  }
  void TearDown() override {
    basis_.reset();
    MariaDbTest::TearDown();
  }

  // The data file of basis meter `lznr` as stored and as this machine names it (folder made).
  static std::string DataFile(int32_t lznr, std::string& stored) {
    ZaehlerTyp meter;
    EXPECT_EQ(ZaehlerDatenLaden(daoBasis, platform::vb::Variant(lznr), meter), 0);
    stored = meter.DatenDatei;
    const std::string path = platform::fs::ResolvePath(meter.DatenDatei);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  static Rows Readings() {
    return RawRows(adoExport, "SELECT meter_id, index_id, tm - " + std::to_string(kT) +
                                  ", CAST(value * 10 AS SIGNED) FROM lumio_meter_readings_005 "
                                  "ORDER BY meter_id, tm");
  }
  int16_t Import(bool neu) {
    int16_t engine = 5;
    return Lumio_MBusZaehlerImport_RB6(adoExport, engine, label_, neu);
  }

  std::unique_ptr<MeterBasis> basis_;
  PlainStatusLabel label_;
};

// Both kinds of counter file reach the readings table as index 1, an hour earlier, with one
// summary line each; a second run adds nothing; the new import reloads every meter of the
// databox.
TEST_F(MBusMeterImportMariaDbTest, CounterFilesReachThePortalReadings) {
  std::string rb6;
  std::string p15;
  const std::string rb6_file = DataFile(4, rb6);
  const std::string p15_file = DataFile(3, p15);
  testing::WriteRb6(rb6_file, {{kT, 10}, {kT + 900, 11.5}});
  testing::WriteP15(p15_file, 4, 3, 0, {{kT, 900, 2}, {kT + 900, 900, 3}, {0, 0, 0}, {0, 0, 0}});

  const Rows all{"201|1|-3600|100", "201|1|-2700|115", "202|1|-3600|20", "202|1|-2700|50"};
  ASSERT_EQ(Import(false), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), all);
  EXPECT_EQ(LetzterFehler, "Z-4 " + rb6 + " RB6 in Lumio Ok .2 Daten übertragen\r\nZ-3 " + p15 +
                               " RB6 in Lumio Ok .0 Daten übertragen\r\n");

  ASSERT_EQ(Import(false), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), all);

  adoExport.Execute("UPDATE lumio_meter_readings_005 SET value = 0");
  ASSERT_EQ(Import(true), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), all);
}

}  // namespace
}  // namespace orvo
