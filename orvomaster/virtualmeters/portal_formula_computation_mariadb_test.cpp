#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "orvomaster/virtualmeters/portal_formula_computation.h"
#include "orvomaster/virtualmeters/portal_vbz_passes.h"
#include "platform/db/field.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

constexpr int32_t T0 = 1699999200;  // a quarter hour

// Customer "8210" (id 82) with formula meter 12 "F12" (Z01+Z02)÷Z03 on databox 40 and the VBZ
// databox 41. Parts: 21 Z01 (counter, factor and impulse 0), 22 Z02 (counter, factor 2,
// offset 5), 23 Z03 (plain values); their part rows were added in the order Z03, Z01, Z02.
// Readings at T0 to T0 + 3600 each quarter hour, none at T0 + 4500, then T0 + 5400.
// Formula meter 13 "F13" Z01÷Z02 with Z02 = meter 24, which reads 11 twice in a row.
class PortalFormulaComputationTest : public PortalMariaDbTest {
 protected:
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    MandantNr = "8210";
    Portal({"CREATE TABLE lumio_meter_readings_8210 LIKE lumio_meter_readings_001",
            "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) "
            "VALUES (82, 'Halle', '8210')",
            "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
            "databox_name) VALUES (40, 82, 11, 'Halle'), (41, 82, 11, 'VBZ Formelzaehler')",
            "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, "
            "meter_type_id, meter_nr, meter_name, meter_lznr, meter_io_nr, meter_factor, "
            "meter_impulse, meter_value_offset, meter_digits, meter_arithmetic_formular) VALUES "
            "(12, 82, 40, 3, 'F12', 'Summe Halle', 30, 4, 1, 1, 0, 2, '(Z01+Z02)÷Z03'), "
            "(13, 82, 40, 3, 'F13', 'Quote', 31, 5, 1, 1, 0, 2, 'Z01÷Z02'), "
            "(21, 82, 40, 1, 'P21', 'Teil eins', 32, 1, 0, 0, 0, 2, NULL), "
            "(22, 82, 40, 1, 'P22', 'Teil zwei', 33, 2, 2, 1, 5, 2, NULL), "
            "(23, 82, 40, 1, 'P23', 'Teil drei', 34, 3, 1, 1, 0, 2, NULL), "
            "(24, 82, 40, 1, 'P24', 'Teil vier', 35, 6, 1, 1, 0, 2, NULL)",
            "INSERT INTO lumio_meter_indices (meter_id, index_id, index_type_id) VALUES "
            "(12, 1, 1), (13, 1, 2), (21, 1, 1), (22, 1, 1), (22, 2, 2), (23, 1, 2), (24, 1, 1)",
            "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
            "(12, 23, 'Z03'), (12, 21, 'Z01'), (12, 22, 'Z02'), (13, 21, 'Z01'), "
            "(13, 24, 'Z02')"});
    const std::vector<std::vector<double>> readings{
        // tm offset, meter 21, 22, 23, 24
        {0, 100, 0, 2, 10},    {900, 104, 1, 2, 11},
        {1800, 110, 2, 4, 11}, {2700, 111, 3, 12345678.9, 13},
        {3600, 115, 4, 1, 14}, {5400, 120, 5, 2, 15}};
    std::string sql = "INSERT INTO lumio_meter_readings_8210 VALUES ";
    const int ids[] = {21, 22, 23, 24};
    bool first = true;
    for (const auto& r : readings) {
      for (int k = 0; k < 4; ++k) {
        sql += std::string(first ? "" : ", ") + "(" + std::to_string(ids[k]) + ", 1, " +
               std::to_string(T0 + static_cast<int32_t>(r[0])) + ", " +
               platform::vb::CStr(platform::vb::Variant(r[k + 1])) + ")";
        first = false;
      }
    }
    Portal({Plain(sql)});
  }

  // Replaces decimal commas between digits by points.
  static std::string Plain(std::string sql) {
    for (size_t i = 1; i + 1 < sql.size(); ++i) {
      if (sql[i] == ',' && std::isdigit(static_cast<unsigned char>(sql[i - 1])) &&
          std::isdigit(static_cast<unsigned char>(sql[i + 1])))
        sql[i] = '.';
    }
    return sql;
  }

  static std::vector<std::pair<int32_t, double>> Stored(int32_t meter,
                                                        const std::string& table = "8210") {
    platform::db::Recordset rs =
        adoExport.Execute("SELECT tm, value FROM lumio_meter_readings_" + table +
                          " WHERE meter_id = " + std::to_string(meter) + " ORDER BY tm");
    std::vector<std::pair<int32_t, double>> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      rows.emplace_back(platform::vb::CLng(rs.Fields(0).Value()),
                        platform::vb::CDbl(rs.Fields(1).Value()));
    }
    return rows;
  }

  // Selects formula meter `id` and computes its VBZ meter in passes of `quarter_hours` quarter
  // hours.
  VbzDurchlauf Compute(int32_t id, const std::string& nr, const std::string& formula,
                       int32_t quarter_hours, int32_t passes = 50) {
    platform::ui::FlexGrid parts;
    EXPECT_GE(VbzAuswahlLaden(adoExport, 82, id, nr, formula, parts, auswahl_), 0);
    FormelTabelle table;
    return VbzZaehlerBerechnen(adoExport, parts, auswahl_, passes, quarter_hours, script_, table,
                               nullptr, nullptr);
  }

  PortalVbzAuswahl auswahl_;
  ScriptControl script_;
};

TEST_F(PortalFormulaComputationTest, ComputesTheVbzCopyInPassesToThePartsCommonEnd) {
  const int32_t vbz = Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 41, 4);
  ASSERT_GT(vbz, 0);
  Compute(12, "F12", "(Z01+Z02)÷Z03", 2);
  EXPECT_EQ(auswahl_.AktVBZMeterID, vbz);
  EXPECT_EQ(auswahl_.AktFormelTxt, "(Z01+Z02)/Z03");
  EXPECT_EQ(auswahl_.TeileTmVon, T0);
  EXPECT_EQ(auswahl_.TeileTmBis, T0 + 5400);
  // Z01: 4, 6, 1, 4, (gap), 5; Z02: 7 each; Z03: 2, 4, 12345678.9, 1, 2; running totals.
  const double s3 = 8.75 + 8.0 / 12345678.9;
  const std::vector<std::pair<int32_t, double>> expected{{T0 + 900, 5.5},
                                                         {T0 + 1800, 8.75},
                                                         {T0 + 2700, s3},
                                                         {T0 + 3600, s3 + 11},
                                                         {T0 + 5400, s3 + 17}};
  const auto stored = Stored(vbz);
  ASSERT_EQ(stored.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stored[i].first, expected[i].first);
    EXPECT_DOUBLE_EQ(stored[i].second, expected[i].second);
  }
  // A second run adds nothing; customer 2500's table stays empty.
  EXPECT_EQ(Compute(12, "F12", "(Z01+Z02)÷Z03", 50), VbzDurchlauf::ZuKurz);
  EXPECT_EQ(Stored(vbz).size(), expected.size());
  EXPECT_TRUE(Stored(vbz, "2500").empty());
}

// A computation that fails (a word the evaluator does not know; "Exp" turned into "E*p" by the
// portal's "x" rule) saves nothing and leaves the VBZ meter's last time where it was; the log
// names the VBZ meter and its formula.
TEST_F(PortalFormulaComputationTest, AFailedComputationSavesNothing) {
  const int32_t vbz = Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 41, 4);
  ASSERT_GT(vbz, 0);
  ASSERT_EQ(Compute(12, "F12", "(Z01+Z02)÷Z03", 2, 1), VbzDurchlauf::Gespeichert);
  const auto before = Stored(vbz);
  ASSERT_FALSE(before.empty());
  for (const char* formula : {"(Z01+Z02)÷Max(Z03)", "Exp(0)xZ01"}) {
    SCOPED_TRACE(formula);
    EXPECT_EQ(Compute(12, "F12", formula, 2), VbzDurchlauf::Fehler);
    EXPECT_EQ(auswahl_.VBZMaxTm, before.back().first);
    EXPECT_EQ(Stored(vbz), before);
    EXPECT_TRUE(Stored(vbz, "2500").empty());
    EXPECT_NE(Log().find(" VBZ F12 Formel " + auswahl_.AktFormelTxt + " nicht berechnet"),
              std::string::npos)
        << Log();
  }
}

// The VBZ meter's first reading lies before the parts' start: the passes go on from its last
// reading and the total from the value stored there.
TEST_F(PortalFormulaComputationTest, AnOlderVbzReadingIsContinued) {
  const int32_t vbz = Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 41, 4);
  Portal({"INSERT INTO lumio_meter_readings_8210 VALUES (" + std::to_string(vbz) + ", 1, " +
          std::to_string(T0 - 9000) + ", 1000), (" + std::to_string(vbz) + ", 1, " +
          std::to_string(T0 - 18000) + ", 5000)"});
  Compute(12, "F12", "(Z01+Z02)÷Z03", 2);
  const auto stored = Stored(vbz);
  ASSERT_EQ(stored.size(), 7u);
  EXPECT_EQ(stored[2].first, T0 + 900);
  EXPECT_DOUBLE_EQ(stored[2].second, 1005.5);
  EXPECT_DOUBLE_EQ(stored[3].second, 1008.75);
  EXPECT_EQ(stored[6].first, T0 + 5400);
}

// A slot dividing by zero keeps 0 and the quarter_hours after it are computed; the error names the
// meter and is logged once.
TEST_F(PortalFormulaComputationTest, AFailingSlotKeepsZeroAndTheRestGoesOn) {
  const int32_t vbz = Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 13, 41, 4);
  ASSERT_GT(vbz, 0);
  Compute(13, "F13", "Z01÷Z02", 50);
  const auto stored = Stored(vbz);
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_DOUBLE_EQ(stored[0].second, 4.0);
  EXPECT_DOUBLE_EQ(stored[1].second, 0.0);
  EXPECT_DOUBLE_EQ(stored[2].second, 0.5);
  EXPECT_DOUBLE_EQ(stored[3].second, 4.0);
  EXPECT_NE(LetzterFehler.find("F13"), std::string::npos);
  EXPECT_NE(LetzterFehler.find(std::to_string(T0 + 1800)), std::string::npos);
}

// Parts are bound to the variable their row names, whatever the grid's row order; the spare
// last row is not evaluated; a part id of 0 stops before any evaluation.
TEST_F(PortalFormulaComputationTest, PartsAreBoundByTheirVariableNames) {
  platform::ui::FlexGrid parts;
  parts.SetRows(4);
  parts.SetCols(8);
  const char* header[] = {"meter_id", "meter_name", "Fa",   "Imp",
                          "Offset",   "Stellen",    "Type", "meter_z_nr"};
  for (int c = 0; c < 8; ++c) parts.SetTextMatrix(0, c, header[c]);
  const char* rows[3][8] = {{"23", "", "1", "1", "0", "2", "2", "Z03"},
                            {"21", "", "0", "0", "0", "2", "1", "Z01"},
                            {"22", "", "2", "1", "5", "2", "1", "Z02"}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 8; ++c) parts.SetTextMatrix(r + 1, c, rows[r][c]);
  }
  FormelTabelle table;
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, T0, T0 + 1800, "(Z01+Z02)/Z03",
                                                script_, table, "F12"),
            1);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_DOUBLE_EQ(table[1][1], 5.5);
  EXPECT_DOUBLE_EQ(table[2][1], 3.25);
  EXPECT_EQ(table[3][1], 0);  // the spare row, not evaluated (it would divide by zero)
  // Z1 to Z3 read 1.
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, T0, T0 + 1800, "Z1+Z2+Z3",
                                                script_, table, "F12"),
            1);
  EXPECT_EQ(table[1][1], 3);
  parts.SetTextMatrix(2, 0, "");
  table.clear();
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, T0, T0 + 1800, "Z01", script_,
                                                table, "F12"),
            -1);
  EXPECT_EQ(table[1][1], 0);
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, T0, T0 + 1800, "Z01+", script_,
                                                table, "F12"),
            -1);
  parts.SetTextMatrix(2, 0, "21");
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, T0, T0 + 1800, "Z01+", script_,
                                                table, "F12"),
            -99);
}

// A falling counter gives a negative slot value and the line "Fehler Zeile " + the reading's
// number; meter 192's falls from 1726561810 to 1726569010 become 0, with the line all the same.
TEST_F(PortalFormulaComputationTest, FallingCountersAreReported) {
  constexpr int32_t kT = 1726561800;
  Portal({"INSERT INTO lumio_meter_readings_8210 VALUES (192, 1, " + std::to_string(kT) +
          ", 10), (192, 1, " + std::to_string(kT + 900) + ", 5), (21, 1, " + std::to_string(kT) +
          ", 10), (21, 1, " + std::to_string(kT + 900) + ", 7)"});
  platform::ui::FlexGrid parts;
  parts.SetRows(3);
  parts.SetCols(7);
  for (int r = 1; r <= 2; ++r) {
    parts.SetTextMatrix(r, 0, r == 1 ? "192" : "21");
    parts.SetTextMatrix(r, 2, "1");
    parts.SetTextMatrix(r, 3, "1");
    parts.SetTextMatrix(r, 6, "1");
  }
  LetzterFehler = "vorher ";
  FormelTabelle table;
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, kT, kT + 900, "Z01+Z02", script_,
                                                table, "F9"),
            0);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1][2], 0);
  EXPECT_EQ(table[1][3], -3);
  EXPECT_EQ(table[1][1], -3);
  EXPECT_EQ(LetzterFehler, "vorher Fehler Zeile 1\r\nFehler Zeile 1\r\n");
}

// Part values reach the formula with all their digits; when slots fail, each keeps 0, the
// others are computed, and one log line names the first failing slot.
TEST_F(PortalFormulaComputationTest, PartValuesKeepTheirDigitsAndFailingSlotsAreLoggedOnce) {
  platform::ui::FlexGrid parts;
  EXPECT_EQ(Lumio_Formelzaehler_TeileInGrid(adoExport, 12, parts), 3);
  struct Fall {
    const char* formel;
    std::vector<double> werte;  // rows 1 to 4: T0 + 900 to T0 + 3600
    int log_zeilen;
  };
  const std::string zeile = "Fehler in Lumio_Meter_Formelzaehler_Berechnen : ";
  for (const Fall& f :
       {Fall{"Z03", {2, 4, 12345678.9, 1}, 0}, Fall{"Z03/10-Z01*0", {0.2, 0.4, 1234567.89, 0.1}, 0},
        Fall{"Z03/(Z01-Z01+Z03-Z03)", {0, 0, 0, 0}, 1}}) {
    SCOPED_TRACE(f.formel);
    const auto zaehlen = [&] {
      int n = 0;
      const std::string log = Log();
      for (size_t i = log.find(zeile); i != std::string::npos; i = log.find(zeile, i + 1)) ++n;
      return n;
    };
    const int vorher = zaehlen();
    LetzterFehler.clear();
    FormelTabelle table;
    EXPECT_EQ(Lumio_Meter_Formelzaehler_Berechnen(adoExport, parts, T0, T0 + 3600, f.formel,
                                                  script_, table, "F12"),
              3);
    ASSERT_EQ(table.size(), 6u);  // the spare last row is not evaluated
    for (size_t r = 1; r <= 4; ++r) EXPECT_DOUBLE_EQ(table[r][1], f.werte[r - 1]) << r;
    EXPECT_EQ(zaehlen() - vorher, f.log_zeilen);
    if (f.log_zeilen > 0) {
      EXPECT_NE(LetzterFehler.find("F12"), std::string::npos) << LetzterFehler;
      EXPECT_NE(LetzterFehler.find("Tm = " + std::to_string(T0 + 900)), std::string::npos)
          << LetzterFehler;
    }
  }
}

}  // namespace
}  // namespace orvo
