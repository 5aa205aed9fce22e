// The collector maintenance and the raw-file import with the raw data and the portal on the
// private MariaDB server (engine 5), the raw-data session in a time zone other than UTC.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/collector_maintenance.h"
#include "orvomaster/rawtools/day_files.h"
#include "orvomaster/rawtools/raw_file_import.h"
#include "orvomaster/rawtools/testing/raw_tools_mariadb_test.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using Rows = std::vector<std::string>;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

std::string Tm(int32_t tm) { return std::to_string(tm); }

// Mandant 005 with the raw tables S0012 and S0013 (the server's layout, Databox_ID required)
// and MINMAXTM on the server as rohdaten, and the portal tables there as adoExport: customer
// "005" (id 50) with databox "S0012" (id 3: meters 21 on input 1 and 22 on input 2) and databox
// "S0013" (id 4: meter 23 on input 1).
class RawToolsMariaDbTest : public RawToolsMariaDbFixture {
 protected:
  void SetUp() override {
    RawToolsMariaDbFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RohdatenOeffnen("+05:00");
    PortalOeffnen();
    testing::CreateRawTable("S0012", 2, true);
    testing::CreateRawTable("S0013", 2, true);
    MinMaxTmAnlegen();
    for (int32_t tm : {T0 - 900, T0 + 900}) Zeile("S0012", 0, tm, 1);
  }
  static void Raw(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) rohdaten.Execute(sql);
  }
  static void Zeile(const std::string& tabelle, int32_t dateiNr, int32_t tm, int e1) {
    Raw({"INSERT INTO " + tabelle + " (TM, DateiNr, SatzNr, MEZ, E001, E002, Databox_ID) VALUES (" +
         Tm(tm) + ", " + std::to_string(dateiNr) + ", 1, 2, " + std::to_string(e1) + ", 0, 0)"});
  }
  static Rows Zeilen(const std::string& tabelle) {
    return RawRows(rohdaten,
                   "SELECT TM, DateiNr, SatzNr, Databox_ID FROM " + tabelle + " ORDER BY TM");
  }
};

TEST_F(RawToolsMariaDbTest, ResetCutAndRepairOnTheServer) {
  const vb::Variant datum(vb::CDate(vb::Variant(std::string("01.01.2024"))));
  ASSERT_TRUE(RohtabelleRuecksetzen(rohdaten, "S0012", T0, datum, true, 3)) << LetzterFehler;
  EXPECT_EQ(Zeilen("S0012"), (Rows{Tm(T0 - 900) + "|0|1|0", Tm(T0) + "|0|0|3"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT DT FROM S0012 WHERE SatzNr = 0"), (Rows{"01.01.2024"}));
  // Again: the first record at the reset time is kept and not doubled.
  ASSERT_TRUE(RohtabelleRuecksetzen(rohdaten, "S0012", T0, datum, true, 3)) << LetzterFehler;
  EXPECT_EQ(Zeilen("S0012").size(), 2u);
  ASSERT_TRUE(MinMaxTmLeeren(rohdaten));
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());
  ASSERT_TRUE(RohtabelleLoeschenVor(rohdaten, "S0012", T0));
  EXPECT_EQ(Zeilen("S0012"), (Rows{Tm(T0) + "|0|0|3"}));
  EXPECT_FALSE(RohtabelleLoeschenVor(rohdaten, "S0099", T0));

  // The repair: the newest row of memory file 0 at or before the switch gives its values to
  // the row before it by Tm (the row limit of the server's own form).
  Zeile("S0013", 0, kReparaturTm - 900, 1);
  Zeile("S0013", 1, kReparaturTm - 100, 7);
  Zeile("S0013", 0, kReparaturTm, 5);
  ASSERT_TRUE(Reparatur8210(rohdaten, "S0013")) << LetzterFehler;
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM S0013 ORDER BY TM"), (Rows{"5", "7", "5"}));
}

TEST_F(RawToolsMariaDbTest, ThePortalReadingsOfTheResetMetersGoAfterTheResetTimeInUtc) {
  for (const std::string& sql :
       {std::string("INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES "
                    "(50, '005')"),
        std::string("INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name, "
                    "databox_connection_number) VALUES (3, 50, 'S0012', ''), (4, 50, 'S0013', "
                    "'')"),
        std::string("INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES "
                    "(21, 3, 1), (22, 3, 2), (23, 4, 1)")}) {
    adoExport.Execute(sql);
  }
  for (int meter : {21, 22, 23}) {
    for (int32_t tm : {T0 - 4500, T0 - 3600, T0 - 2700}) {
      adoExport.Execute("INSERT INTO lumio_meter_readings_005 VALUES (" + std::to_string(meter) +
                        ", 1, " + Tm(tm) + ", 1)");
    }
  }
  TolvTyp s0012;
  s0012.iername = "S0012";
  s0012.AnzEing = 2;
  ASSERT_TRUE(PortalZaehlerstaendeLoeschen("005", {&s0012}, T0)) << LetzterFehler;
  EXPECT_EQ(
      RawRows(adoExport, "SELECT meter_id, tm - " + Tm(T0) +
                             " FROM lumio_meter_readings_005 ORDER BY meter_id, tm"),
      (Rows{"21|-4500", "21|-3600", "22|-4500", "22|-3600", "23|-4500", "23|-3600", "23|-2700"}));
}

// A collector without a databox of its own deletes no portal readings, not even those of the
// databox whose name contains its name; the log names it.
TEST_F(RawToolsMariaDbTest, ACollectorWithoutItsOwnDataboxDeletesNoPortalReadings) {
  for (const std::string& sql :
       {std::string("INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES "
                    "(50, '005')"),
        std::string("INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name, "
                    "databox_connection_number) VALUES (3, 50, 'S0100', '')"),
        std::string("INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES "
                    "(21, 3, 1)")}) {
    adoExport.Execute(sql);
  }
  for (int32_t tm : {T0 - 4500, T0 - 2700, T0 + 900}) {
    adoExport.Execute("INSERT INTO lumio_meter_readings_005 VALUES (21, 1, " + Tm(tm) + ", 1)");
  }
  TolvTyp s01;
  s01.iername = "S01";
  s01.AnzEing = 2;
  ASSERT_TRUE(PortalZaehlerstaendeLoeschen("005", {&s01}, T0)) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM lumio_meter_readings_005"), Rows{"3"});
  const std::string log = folder_->Log();
  EXPECT_NE(log.find("Datensammler S01 nicht in der Lumio gefunden! Nicht genommen: S0100"),
            std::string::npos)
      << log;
}

// A station's day file (times from 1980) imported twice into its table on the server is
// stored once.
TEST_F(RawToolsMariaDbTest, ARawFileImportedTwiceIsStoredOnce) {
  ui::SetMsgBoxAnswerer([](const std::string&, int, const std::string&) { return ui::vbYes; });
  testing::CreateRawTable("Z1234", 2, true);
  TolvTyp station;
  station.iername = "Z1234";
  station.IERTyp = "Quelm";
  station.AnzEing = 2;
  station.TmBasis = 315532800;
  for (TolvHSDatei& h : station.HS_Datei) {
    h.HS_SpalteSpPlatzNr = 1;
    h.HS_SpalteTm = 2;
    h.HS_SpalteStartEing = 3;
    h.HS_AnzEing = 2;
  }
  ui::FlexGrid grid;
  grid.SetCols(5);
  grid.SetRows(3);
  const int32_t t1 = 1371204000 - 315532800;
  for (int r = 1; r <= 2; ++r) {
    grid.SetTextMatrix(r, 1, std::to_string(6 + r));
    grid.SetTextMatrix(r, 2, std::to_string(t1 + 900 * (r - 1)));
    grid.SetTextMatrix(r, 3, std::to_string(4 + r));
    grid.SetTextMatrix(r, 4, "1,5");
  }
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(grid, 2, zeiten.von, zeiten.bis);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(RohdateiImportieren(station, 4, grid, zeiten), 0);
  ui::SetMsgBoxAnswerer({});
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM, DateiNr, SatzNr, E001, E002 FROM Z1234 ORDER BY TM"),
            (Rows{"1371204000|4|7|5|1,5", "1371204900|4|8|6|1,5"}));
}

}  // namespace
}  // namespace orvo
