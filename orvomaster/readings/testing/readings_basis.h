#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

// For tests of the readings importers: a Mandant (CollectorBasis, 005 unless given) with the raw
// table "T7" (three value columns), a readings database and a portal database as SQLite files
// in the DB folder, registered in Orvo.INI as DB numbers 1 and 3 so that the reconnects of the
// readings entry find them, and the collector record of "T7".
namespace orvo {

class ReadingsBasis : public CollectorBasis {
 public:
  // `classic`: zaehlerstaende with lznr/zstand/DT/ta/tm/impulse, else
  // Meter_id/Value/Index_id/tm.
  explicit ReadingsBasis(bool classic = true, const std::string& mandant = "005")
      : CollectorBasis(mandant) {
    const std::string folder = "DB" + mandant;
    testing::CreateRawTable("T7", 3, false);
    const std::string layout =
        classic ? "CREATE TABLE zaehlerstaende (lznr INTEGER, tm INTEGER, DT TEXT, ta INTEGER, "
                  "idx INTEGER, zstand DOUBLE, impulse DOUBLE)"
                : "CREATE TABLE zaehlerstaende (Meter_id INTEGER, Value DOUBLE, Index_id INTEGER, "
                  "tm INTEGER)";
    testing::MakeJetFile(*this / (folder + "/zst.mdb"),
                         {layout, "CREATE TABLE zaehler (lznr INTEGER, zname TEXT)"});
    testing::MakeJetFile(
        *this / (folder + "/portal.mdb"),
        {"CREATE TABLE lumio_customers (customer_id INTEGER, customer_db_number INTEGER)",
         "CREATE TABLE lumio_databoxes (databox_id INTEGER, databox_customer_id INTEGER, "
         "databox_name TEXT)",
         "CREATE TABLE lumio_meters (meter_id INTEGER, meter_databox_id INTEGER, "
         "meter_io_nr INTEGER)",
         "CREATE TABLE lumio_meter_readings_" + mandant +
             " (meter_id INTEGER, index_id INTEGER, tm INTEGER, value DOUBLE)",
         "INSERT INTO lumio_customers VALUES (50, " + mandant + ")"});
    SetIni(folder + "_01", "txtConnectDBNr", "01;;;" + DBPath + "zst.mdb;;zst;;");
    SetIni(folder + "_03", "txtConnectDBNr", "01;;;" + DBPath + "portal.mdb;;portal;;");
    ado_ZStaende.Open(Jet(*this / (folder + "/zst.mdb")));
    adoExport.Open(Jet(*this / (folder + "/portal.mdb")));
    record.iername = "T7";
    record.KNOTENADR = "0007";
    record.AnzEing = 3;
    log_grid.SetCols(2);
  }

  static void SetIni(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::ini::WritePrivateProfileString(section, key, value, kOrvoIni));
  }

  // Adds raw rows of memory file 0: Tm, MEZ and the value of E001 (E002, E003 stay Null
  // unless given).
  void RawRow(int32_t tm, int32_t mez, const std::string& e1, const std::string& e2 = "Null",
              const std::string& e3 = "Null", int32_t datei = 0) const {
    Raw({"INSERT INTO T7 (TM, MEZ, DateiNr, E001, E002, E003, Databox_ID) VALUES (" +
         std::to_string(tm) + ", " + std::to_string(mez) + ", " + std::to_string(datei) + ", " +
         e1 + ", " + e2 + ", " + e3 + ", 0)"});
  }

  // `count` raw rows of memory file 0 from Tm `first`, `step` apart, each with E001 = `e1`,
  // in one transaction.
  void RawSeries(int32_t first, int32_t step, int32_t count, const std::string& e1) const {
    rohdaten.BeginTrans();
    for (int32_t i = 0; i < count; ++i) RawRow(first + step * i, 1, e1);
    rohdaten.CommitTrans();
  }

  // Statements on the readings and the portal database.
  static void Readings(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) ado_ZStaende.Execute(sql);
  }
  static void Portal(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adoExport.Execute(sql);
  }

  // The portal's databox `name` (id `box`) with meter `meter` on input `input`.
  static void PortalMeter(int32_t box, const std::string& name, int32_t meter, int32_t input) {
    Portal({"INSERT INTO lumio_databoxes VALUES (" + std::to_string(box) + ", 50, '" + name + "')",
            "INSERT INTO lumio_meters VALUES (" + std::to_string(meter) + ", " +
                std::to_string(box) + ", " + std::to_string(input) + ")"});
  }

  // The Tm of a date-time text such as "15.07.2026 12:00:00".
  static int32_t At(const std::string& text) { return DateToTm(platform::vb::Variant(text)); }

  TolvTyp record;
  PlainStatusLabel label;
  platform::ui::FlexGridModel grid;
  platform::ui::FlexGridModel log_grid;
};

}  // namespace orvo
