#include "orvomaster/portal/mbus_meter_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/portal/testing/counter_file_fixtures.h"
#include "platform/fs/path_map.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

constexpr int32_t kT = 1700000100;

// A new Mandant 005's basis with meter 4 (M-Bus, an RB6 file) and meter 3 (virtual, a
// 15-minute file), and a portal on the embedded engine: customer 005 (id 50) with meters 201
// (lznr 4), 202 (lznr 3) and 203 (lznr 99, not in the basis) in the M-Bus databox 20, and 204
// (lznr 4) in another databox.
class MBusMeterImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = ".\\Daten\\";
    std::filesystem::create_directory("Daten");
    basis_.Basis({"DELETE FROM tagrp",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 5)",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (3, 'Strom', 3)"});
    for (const std::string& meter : std::vector<std::string>{
             "4, 'M-Bus', 1, 3, 'Strom', 2, 7, Null", "3, 'VIRTUELL', 1, 1, 'Strom', 2, 4, Null"}) {
      basis_.Basis(
          {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, "
           "TaGemessen, MBIndex, TARIF, STUFE, FAKTOR, IMPULSE, ZStellen, ZNR) VALUES (" +
           meter + ", 1, 2, 10, 6, 'Z-" + meter.substr(0, 1) + "')"});
    }
    testing::MakeJetFile(
        basis_ / "DB005/portal.mdb",
        {"CREATE TABLE lumio_customers (customer_id INTEGER, customer_db_number INTEGER)",
         "CREATE TABLE lumio_meters (meter_id INTEGER, meter_customer_id INTEGER, "
         "meter_databox_id INTEGER, meter_lznr TEXT)",
         "CREATE TABLE lumio_meter_readings_005 (meter_id INTEGER, index_id INTEGER, tm INTEGER, "
         "value DOUBLE, UNIQUE (meter_id, index_id, tm))",
         "INSERT INTO lumio_customers VALUES (50, 5)",
         "INSERT INTO lumio_meters VALUES (201, 50, 20, '4')",
         "INSERT INTO lumio_meters VALUES (202, 50, 20, '3')",
         "INSERT INTO lumio_meters VALUES (203, 50, 20, '99')",
         "INSERT INTO lumio_meters VALUES (204, 50, 7, '4')"});
    adoExport.Open(MeterBasis::Jet(basis_ / "DB005/portal.mdb"));
  }

  // The data file of basis meter `lznr`, as this machine names it (its folder made).
  static std::string DataFile(int32_t lznr, std::string* stored = nullptr) {
    ZaehlerTyp meter;
    EXPECT_EQ(ZaehlerDatenLaden(daoBasis, platform::vb::Variant(lznr), meter), 0);
    if (stored != nullptr) *stored = meter.DatenDatei;
    const std::string path = platform::fs::ResolvePath(meter.DatenDatei);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  static Rows Readings() {
    return RawRows(
        adoExport,
        "SELECT meter_id, index_id, tm - " + std::to_string(kT) +
            ", CAST(value * 10 AS INTEGER) FROM lumio_meter_readings_005 ORDER BY meter_id, tm");
  }
  int16_t Import(bool neu) {
    int16_t engine = 1;
    return Lumio_MBusZaehlerImport_RB6(adoExport, engine, label_, neu);
  }

  MeterBasis basis_;
  PlainStatusLabel label_;
};

// Both kinds of counter file reach the readings table as index 1, an hour earlier; a meter the
// basis does not know is reported and the walk goes on; a meter of another databox is not
// touched. One line per meter stays in LetzterFehler. A second run adds nothing; the new
// import loads every meter again.
TEST_F(MBusMeterImportTest, CounterFilesOfTheMBusMeters) {
  std::string rb6;
  std::string p15;
  testing::WriteRb6(DataFile(4, &rb6), {{kT, 10}, {kT + 900, 11.5}});
  testing::WriteP15(DataFile(3, &p15), 4, 3, 0,
                    {{kT, 900, 2}, {kT + 900, 900, 3}, {0, 0, 0}, {0, 0, 0}});
  ASSERT_NE(rb6.find(".orvo"), std::string::npos) << rb6;
  ASSERT_NE(p15.find(".15p"), std::string::npos) << p15;

  const Rows all{"201|1|-3600|100", "201|1|-2700|115", "202|1|-3600|20", "202|1|-2700|50"};
  ASSERT_EQ(Import(false), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), all);
  const std::string lines = LetzterFehler;
  EXPECT_NE(lines.find("Z-4 " + rb6 + " RB6 in Lumio Ok .2 Daten übertragen\r\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("Z-3 " + p15 + " RB6 in Lumio Ok .0 Daten übertragen\r\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("FEHLER   RB6 in Lumio rc = -1  Zähler nicht gefunden\r\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(basis_.LogText().find("FEHLER MBusZaehlerImport_RB6 "), std::string::npos);

  ASSERT_EQ(Import(false), 0) << LetzterFehler;
  EXPECT_NE(LetzterFehler.find("Ok .0 Daten"), std::string::npos) << LetzterFehler;
  EXPECT_EQ(Readings(), all);

  adoExport.Execute("UPDATE lumio_meter_readings_005 SET value = 0");
  ASSERT_EQ(Import(true), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), all);

  adoExport.Execute("DELETE FROM lumio_customers");
  EXPECT_EQ(Import(false), -2);
  EXPECT_EQ(LetzterFehler, "FEHLER Customer_ID = 0");
}

}  // namespace
}  // namespace orvo
