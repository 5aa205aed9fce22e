#include "orvomaster/virtualmeters/portal_vbz_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

constexpr int32_t T0 = 1699999200;  // a quarter hour

// A portal on the embedded engine: customer "8210" (id 82) with formula meter 12 "F12", its VBZ
// copy 50 "VBZ F12" (counting up) and the parts 21 (Z01, a counter) and 22 (Z02, plain values),
// read each quarter hour from T0 to T0 + 3600.
class PortalVbzPassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    MandantNr = "8210";
    const std::string file = folder_ / "portal.mdb";
    std::vector<std::string> sql = {
        "CREATE TABLE lumio_meters (meter_id INTEGER, meter_customer_id INTEGER, "
        "meter_databox_id INTEGER, meter_nr TEXT, meter_name TEXT, meter_factor DOUBLE, "
        "meter_impulse DOUBLE, meter_value_offset DOUBLE, meter_digits INTEGER, meter_io_nr "
        "INTEGER)",
        "CREATE TABLE lumio_meter_indices (meter_id INTEGER, index_id INTEGER, index_type_id "
        "INTEGER)",
        "CREATE TABLE lumio_arithmetic_meter_parts (part_id INTEGER PRIMARY KEY, a_meter_id "
        "INTEGER, meter_id INTEGER, meter_z_nr TEXT)",
        "CREATE TABLE lumio_meter_readings_8210 (meter_id INTEGER, index_id INTEGER, tm INTEGER, "
        "value DOUBLE, UNIQUE (meter_id, index_id, tm))",
        "CREATE TABLE lumio_meter_readings_2500 (meter_id INTEGER, index_id INTEGER, tm INTEGER, "
        "value DOUBLE)",
        "INSERT INTO lumio_meters VALUES (12, 82, 40, 'F12', 'Summe', 1, 1, 0, 2, 4), "
        "(50, 82, 41, 'VBZ F12', 'Summe', 1, 1, 0, 2, 4), (21, 82, 40, 'P21', 'Eins', 1, 1, 0, 2, "
        "1), (22, 82, 40, 'P22', 'Zwei', 1, 1, 0, 2, 2)",
        "INSERT INTO lumio_meter_indices VALUES (12, 1, 1), (50, 1, 1), (21, 1, 1), (22, 1, 2)",
        "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
        "(12, 21, 'Z01'), (12, 22, 'Z02')"};
    for (int32_t q = 0; q <= 4; ++q) {
      const std::string tm = std::to_string(T0 + 900 * q);
      sql.push_back("INSERT INTO lumio_meter_readings_8210 VALUES (21, 1, " + tm + ", " +
                    std::to_string(100 + 10 * q) + "), (22, 1, " + tm + ", 2)");
    }
    testing::MakeJetFile(file, sql);
    adoExport.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  }
  void TearDown() override {
    adoExport.Close();
    ResetDatabaseState();
  }

  // Selects formula meter 12 with `formula` and computes its VBZ meter in passes of two
  // quarter hours.
  VbzDurchlauf Compute(const std::string& formula) {
    platform::ui::FlexGrid parts;
    EXPECT_GE(VbzAuswahlLaden(adoExport, 82, 12, "F12", formula, parts, auswahl_), 0)
        << LetzterFehler;
    FormelTabelle table;
    return VbzZaehlerBerechnen(adoExport, parts, auswahl_, 50, 2, script_, table, nullptr, nullptr);
  }
  // The readings of the VBZ meter in the readings table of `customer`.
  static std::vector<std::pair<int32_t, double>> Stored(const std::string& customer) {
    platform::db::Recordset rs = adoExport.Execute("SELECT tm, value FROM lumio_meter_readings_" +
                                                   customer + " WHERE meter_id = 50 ORDER BY tm");
    std::vector<std::pair<int32_t, double>> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      rows.emplace_back(platform::vb::CLng(rs.Fields(0).Value()),
                        platform::vb::CDbl(rs.Fields(1).Value()));
    }
    return rows;
  }

  MandantStartFolder folder_{"8210"};
  PortalVbzAuswahl auswahl_;
  ScriptControl script_;
};

// A pass whose computation fails saves nothing and leaves the VBZ meter's last time where it
// was; the log names the VBZ meter and its formula. ("Max" is no function of the evaluator;
// the portal's "x" rule turns "Exp" into "E*p".)
TEST_F(PortalVbzPassesTest, AFailedComputationSavesNothing) {
  adoExport.Execute("INSERT INTO lumio_meter_readings_8210 VALUES (50, 1, " +
                    std::to_string(T0 + 900) + ", 7)");
  const std::vector<std::pair<int32_t, double>> before{{T0 + 900, 7}};
  for (const char* formula : {"(Z01+Z02)÷Max(Z03)", "Exp(0)xZ01"}) {
    SCOPED_TRACE(formula);
    EXPECT_EQ(Compute(formula), VbzDurchlauf::Fehler);
    EXPECT_EQ(auswahl_.AktVBZMeterID, 50);
    EXPECT_EQ(auswahl_.VBZMaxTm, T0 + 900);
    EXPECT_EQ(Stored("8210"), before);
    EXPECT_TRUE(Stored("2500").empty());
    EXPECT_NE(folder_.Log().find(" VBZ F12 Formel " + auswahl_.AktFormelTxt + " nicht berechnet"),
              std::string::npos)
        << folder_.Log();
  }
}

}  // namespace
}  // namespace orvo
