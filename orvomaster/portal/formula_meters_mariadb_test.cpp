/*
 * Runs the formula-meter functions against a MariaDB portal test database and checks the rows they
 * leave behind. Each test starts from the customer set up in SetUp, calls the functions through
 * adoExport, and reads the result either from a FlexGrid or, through Query, as text. The tests
 * cover the lists and their filters, look-ups and next numbers, both kinds of copy and their
 * all-or-nothing transaction, deletion, the parts' common time span, and the saving of computed
 * readings. Two helpers turn a grid or a recordset into text so each check is one string
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/formula_meter_readings.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "platform/db/field.h"
#include "platform/text/codepage.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// Customer 82 ("8210") with databox 40 holding formula meter 12 "F12" "Summe Halle"
// ((Z01+Z02)÷Z03) and its parts 21 (Z01), 22 (Z02, two index rows) and 23 (Z03), whose part
// rows were added in the order Z03, Z01, Z02; databox 41 holds meters with meter_io_nr up to 7.
class FormulaMetersTest : public PortalMariaDbTest {
 protected:
  // The base fixture may skip the test or fail while connecting; inserting rows after either would
  // only add unrelated failures.
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The readings table is named after the customer's db number "8210" and takes its columns from
    // lumio_meter_readings_001, so the tests that use it know its layout.
    Portal({"CREATE TABLE lumio_meter_readings_8210 LIKE lumio_meter_readings_001",
            "INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) "
            "VALUES (82, 'Halle', '8210')",
            "INSERT INTO lumio_branches (branch_id, branch_customer_id, branch_name) VALUES "
            "(82, 82, 'Ost')",
            "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
            "databox_name) VALUES (40, 82, 82, 'Halle'), (41, 82, 82, 'VBZ Formelzaehler')",
            "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, "
            "meter_type_id, meter_nr, meter_name, meter_lznr, meter_io_nr, meter_factor, "
            "meter_impulse, meter_value_offset, meter_digits, meter_arithmetic_formular) VALUES "
            "(12, 82, 40, 3, 'F12', 'Summe Halle', 30, 4, 1, 1, 0, 2, '(Z01+Z02)÷Z03'), "
            "(21, 82, 40, 1, 'P21', 'Teil eins', 31, 1, 0, 0, 0, 2, NULL), "
            "(22, 82, 40, 1, 'P22', 'Teil zwei', 32, 2, 2, 1, 5, 2, NULL), "
            "(23, 82, 40, 1, 'P23', 'Teil drei', 33, 3, 1, 1, 0, 2, NULL), "
            "(30, 82, 41, 4, 'X', 'Alt', 34, 7, 1, 1, 0, 2, NULL), "
            "(31, 82, 41, 4, 'Y', 'O''Brien', 35, 5, 1, 1, 0, 2, NULL)",
            "INSERT INTO lumio_meter_indices (meter_indice_id, meter_id, index_id, "
            "index_type_id, index_color) VALUES (500, 12, 2, 2, 'b'), (501, 12, 1, 1, 'a'), "
            "(502, 21, 1, 1, ''), (503, 22, 1, 1, ''), (504, 22, 2, 2, ''), (505, 23, 1, 2, ''),"
            " (506, 30, 1, 2, ''), (507, 31, 1, 1, '')",
            "INSERT INTO lumio_arithmetic_meter_parts (a_meter_id, meter_id, meter_z_nr) VALUES "
            "(12, 23, 'Z03'), (12, 21, 'Z01'), (12, 22, 'Z02')"});
  }

  // Joins each grid row's cells with "|", header row included, so a whole row can be compared at
  // once.
  static Rows Cells(const platform::ui::FlexGrid& grid) {
    Rows rows;
    for (int32_t r = 0; r < grid.Rows(); ++r) {
      std::string row;
      for (int32_t c = 0; c < grid.Cols(); ++c) row += (c ? "|" : "") + grid.TextMatrix(r, c);
      rows.push_back(row);
    }
    return rows;
  }
  // Rows come out as fields joined by "|", each row ended by ";", with NULL written out; an empty
  // result gives "", which is how a deleted row shows.
  static std::string Query(const std::string& sql) {
    platform::db::Recordset rs = adoExport.Execute(sql);
    std::string text;
    for (; !rs.Eof(); rs.MoveNext()) {
      for (int k = 0; k < rs.FieldCount(); ++k) {
        const platform::vb::Variant v = rs.Fields(k).Value();
        text += (k ? "|" : "") + (v.IsNull() ? std::string("NULL") : platform::vb::CStr(v));
      }
      text += ";";
    }
    return text;
  }
};

TEST_F(FormulaMetersTest, ListsFilterWithBoundTextsAndThePartsComeOncePerVariable) {
  platform::ui::FlexGrid grid;
  Lumio_Formelzaehler_KundeInGrid(adoExport, 82, grid, "");
  // One row per index row of the formula meter.
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 5), "meter_arithmetic_formular");
  EXPECT_EQ(grid.TextMatrix(1, 2), "F12");
  Lumio_Formelzaehler_KundeInGrid(adoExport, 82, grid, "Keine");
  // No name contains "Keine", so the first data row's id cell stays empty.
  EXPECT_EQ(grid.TextMatrix(1, 0), "");
  Lumio_Formelzaehler_KundeInGrid(adoExport, 82, grid, "e H");
  // "e H" is found inside "Summe Halle".
  EXPECT_EQ(grid.TextMatrix(1, 0), "12");

  // A typed apostrophe is part of the name searched for; "_" keeps its wildcard meaning.
  EXPECT_EQ(Lumio_Meters_MitFormel_DataboxInGrid(adoExport, 41, grid, "O'B"), 2);
  // The header plus meter 31 makes the returned 2.
  EXPECT_EQ(grid.TextMatrix(1, 3), "O'Brien");
  // An empty filter keeps both named meters of databox 41, which with the header gives 3.
  EXPECT_EQ(Lumio_Meters_MitFormel_DataboxInGrid(adoExport, 41, grid, ""), 3);
  EXPECT_EQ(grid.TextMatrix(1, 0), "31");  // meter_io_nr 5 before 7
  // With "_" as a wildcard, "A_t" matches "Alt" only, which gives the header plus one row.
  EXPECT_EQ(Lumio_Meters_MitFormel_DataboxInGrid(adoExport, 41, grid, "A_t"), 2);

  // Meter 22 has two index rows but still appears once. The rows follow Z01, Z02, Z03, not the
  // order the part rows were inserted (Z03 first).
  EXPECT_EQ(Lumio_Formelzaehler_TeileInGrid(adoExport, 12, grid), 3);
  const Rows parts = Cells(grid);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0], "meter_id|meter_name|Fa|Imp|Offset|Stellen|Type|meter_z_nr");
  EXPECT_EQ(parts[1].substr(0, 3), "21|");
  EXPECT_EQ(parts[2].substr(0, 3), "22|");
  EXPECT_EQ(parts[3].substr(0, 3), "23|");
  // Part 23's index 1 has index_type_id 2.
  EXPECT_EQ(grid.TextMatrix(3, 6), "2");
  EXPECT_EQ(grid.TextMatrix(3, 7), "Z03");
}

// Meter F12's index 1 is row 501 with type 1. A number with an apostrophe, or the wrong customer,
// finds nothing and leaves type at 9.
TEST_F(FormulaMetersTest, LookUpsAndNextNumbers) {
  uint8_t type = 9;
  EXPECT_EQ(LumioGetMeter_ID_AusMeterNr(adoExport, 82, "F12", type), 12);
  EXPECT_EQ(type, 1);
  type = 9;
  EXPECT_EQ(LumioGetMeter_ID_AusMeterNr(adoExport, 82, "F1'2", type), -1);
  EXPECT_EQ(LumioGetMeter_ID_AusMeterNr(adoExport, 1, "F12", type), -1);
  EXPECT_EQ(type, 9);

  // For meter_id the highest id itself comes back (31). meter_lznr gives the highest, 35, + 1 =
  // 36, and the empty SEU table gives 0.
  EXPECT_EQ(Lumio_GetNextNumber(adoExport, "meter_id", "Lumio_meters"), 31);
  EXPECT_EQ(Lumio_GetNextNumber(adoExport, "meter_lznr", "Lumio_meters"), 36);
  EXPECT_EQ(Lumio_GetNextNumber(adoExport, "id", "lumio_seu_meters"), 0);
  // Databox 41's highest meter_io_nr is 7, so the result is 8; databox 99 has no meters, so 0.
  EXPECT_EQ(
      Lumio_GetNextNumberWhere(adoExport, "meter_io_nr", "meter_databox_id", 41, "Lumio_meters"),
      8);
  EXPECT_EQ(
      Lumio_GetNextNumberWhere(adoExport, "meter_io_nr", "meter_databox_id", 99, "Lumio_meters"),
      0);
  // ";" and the space are outside letters, digits and "_", so the column name is refused and the
  // result is 0.
  EXPECT_EQ(Lumio_GetNextNumber(adoExport, "meter_id; drop", "Lumio_meters"), 0);
}

TEST_F(FormulaMetersTest, CopiesOntoTheVbzDataboxAndWithinTheDatabox) {
  // meter_io_nr is databox 41's highest (7) + 2 = 9, and meter_lznr is the first of the copies'
  // range because no copy exists yet.
  const int32_t vbz = Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 41, 4);
  ASSERT_GT(vbz, 31);
  EXPECT_EQ(Query("SELECT meter_nr, meter_name, meter_type_id, meter_databox_id, meter_io_nr, "
                  "meter_lznr, meter_arithmetic_formular FROM lumio_meters WHERE meter_id = " +
                  std::to_string(vbz)),
            "VBZ F12|VBZ Summe Halle|4|41|9|1000000000|(Z01+Z02)÷Z03;");
  // The index row with the lowest index_id, whatever the insert order.
  EXPECT_EQ(Query("SELECT index_id, index_type_id, index_color FROM lumio_meter_indices "
                  "WHERE meter_id = " +
                  std::to_string(vbz)),
            "1|1|a;");
  // A VBZ copy takes no part rows.
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_arithmetic_meter_parts WHERE a_meter_id = " +
                  std::to_string(vbz)),
            "0;");
  uint8_t type = 0;
  // The copy has an index 1, so the look-up by its new number finds it.
  EXPECT_EQ(LumioGetMeter_ID_AusMeterNr(adoExport, 82, "VBZ F12", type), vbz);

  // The in-databox copy keeps databox 40 and the source's meter_io_nr 4. Its lznr is 1000000001
  // because the VBZ copy already holds 1000000000. All three part rows come along.
  EXPECT_EQ(Lumio_Meters_Formelzaehler_Kopieren(adoExport, 12), -3);
  EXPECT_EQ(Query("SELECT meter_nr, meter_name, meter_databox_id, meter_io_nr, meter_lznr FROM "
                  "lumio_meters WHERE meter_nr LIKE 'Kopie%'"),
            "Kopie F12|Kopie Summe Halle|40|4|1000000001;");
  EXPECT_EQ(Query("SELECT p.meter_id, p.meter_z_nr FROM lumio_arithmetic_meter_parts p JOIN "
                  "lumio_meters m ON m.meter_id = p.a_meter_id WHERE m.meter_nr = 'Kopie F12' "
                  "ORDER BY p.meter_z_nr"),
            "21|Z01;22|Z02;23|Z03;");

  // Missing ids and rows.
  EXPECT_EQ(Lumio_Meters_Formelzaehler_Kopieren(adoExport, 0), -1);
  // Id 0 stops at the first step (-1); the unknown meter 999 at the second (-2).
  EXPECT_EQ(Lumio_Meters_Formelzaehler_Kopieren(adoExport, 999), -2);
  // Databox 0 gives -1 and writes the "meter_databox_id_neu <= 0" line checked below.
  EXPECT_EQ(Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 0, 4), -1);
  EXPECT_EQ(Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 999, 41, 4), -2);
  EXPECT_NE(Log().find("Formelzaehler_CopyIn_VBZ_Databox meter_databox_id_neu <= 0"),
            std::string::npos);
  // A meter without index row still gets its copy, without index.
  const int32_t bare = Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 40, 4);
  ASSERT_GT(bare, 0);
  // Meter 999 has no index row to copy, so the step code is -2.
  EXPECT_EQ(Lumio_Meters_Index_1_Anlegen(adoExport, 999, bare), -2);
}

// A copy whose index row is refused leaves no meter row behind.
TEST_F(FormulaMetersTest, ACopyIsOneTransaction) {
  // The CHECK refuses index rows of any meter id from 32 up, which covers every copy made here,
  // since the earlier test shows copy ids above 31.
  Portal({"ALTER TABLE lumio_meter_indices ADD CONSTRAINT nur_alte CHECK (meter_id < 32)"});
  // The refused index row still gives -3, yet the meter row inserted before it is rolled back.
  EXPECT_EQ(Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, 12, 41, 4), -3);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_nr LIKE 'VBZ%'"), "0;");
  EXPECT_NE(Log().find("Fehler in Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox : "),
            std::string::npos);
  // The in-databox copy reports -99, and neither its meter row nor extra part rows (still the
  // source's 3) remain.
  EXPECT_EQ(Lumio_Meters_Formelzaehler_Kopieren(adoExport, 12), -99);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_nr LIKE 'Kopie%'"), "0;");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_arithmetic_meter_parts"), "3;");
}

TEST_F(FormulaMetersTest, DeletingAMeterClearsItsRowsButLeavesThePartRows) {
  // Meter 21 gets rows in the same tables so the test can show deletion touches meter 12's rows
  // only.
  Portal({"INSERT INTO lumio_meter_readings_8210 VALUES (12, 1, 900, 1), (21, 1, 900, 2)",
          "INSERT INTO lumio_enpi_meters (enpi_meter_id) VALUES (12), (21)",
          "INSERT INTO lumio_seu_meters (enpi_meter_id) VALUES (12)"});
  EXPECT_EQ(Lumio_Meter_Loeschen_Alles(12, "8210"), 0);
  EXPECT_EQ(Query("SELECT meter_id FROM lumio_meters WHERE meter_id = 12"), "");
  EXPECT_EQ(Query("SELECT meter_id FROM lumio_meter_readings_8210"), "21;");
  EXPECT_EQ(Query("SELECT enpi_meter_id FROM lumio_enpi_meters"), "21;");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_seu_meters"), "0;");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meter_indices WHERE meter_id = 12"), "0;");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_arithmetic_meter_parts"), "3;");
  // The log is converted from CP1252 to UTF-8 before the search, because the searched text
  // contains "ö".
  EXPECT_NE(platform::text::Cp1252ToUtf8(Log()).find("Starte löschen AktMeter_ID = 12"),
            std::string::npos);
  // Deleting rows that don't exist still counts as success.
  EXPECT_EQ(Lumio_Meter_Loeschen_Alles(777, "8210"), 0);
  // A customer number that names no table stops after the meter row.
  EXPECT_EQ(Lumio_Meter_Loeschen_Alles(21, "82;10"), -99);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meters WHERE meter_id = 21"), "0;");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meter_indices WHERE meter_id = 21"), "1;");
  EXPECT_NE(Log().find("Fehler in Lumio_Meter_Loeschen_Alles : "), std::string::npos);
}

TEST_F(FormulaMetersTest, CommonPeriodIsTheIntersectionOfThePartsSpans) {
  Portal(
      {"INSERT INTO lumio_meter_readings_8210 VALUES (21, 1, 9000, 1), (21, 1, 45000, 2), "
       "(22, 1, 18000, 1), (22, 1, 54000, 2), (23, 1, 4500, 1), (23, 1, 36000, 2), "
       "(23, 2, 90000, 2)"});
  int32_t first = -5;
  int32_t last = -5;
  std::string list;
  // Index 1 spans are 9000–45000, 18000–54000 and 4500–36000; the latest start 18000 and the
  // earliest end 36000 form the common span. Part 23's index-2 row at 90000 is ignored.
  EXPECT_EQ(Lumio_Formelzaehler_TeileTmMinMax(adoExport, "8210", 12, first, last, 1, list), 3);
  EXPECT_EQ(first, 18000);
  EXPECT_EQ(last, 36000);
  EXPECT_NE(list.find("22;18000;54000;\r\n"), std::string::npos);
  // Meter 30 has no parts, so the result is -3 and both bounds are reset to 0.
  EXPECT_EQ(Lumio_Formelzaehler_TeileTmMinMax(adoExport, "8210", 30, first, last, 1, list), -3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

// Saves go to the Mandant's own readings table; customer 2500's stays untouched.
TEST_F(FormulaMetersTest, SavingWritesRunningTotalsOrPlainValuesAfterTheLastStoredTm) {
  // Rows 0 to 3; row 0 and the spare row 3 are never saved.
  const FormelTabelle table{{900, 50}, {1800, 2}, {2700, 3.25}, {3600, 7}};
  // With last argument 1, values add up from 100: rows 1 and 2 give 100 + 2 = 102 and 102 + 3.25 =
  // 105.25, shown with the locale's decimal comma.
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Speichern(adoExport, "8210", 40, 0, 100, table, 1, 1), 2);
  EXPECT_EQ(Query("SELECT meter_id, index_id, tm, value FROM lumio_meter_readings_8210 "
                  "ORDER BY tm"),
            "40|1|1800|102;40|1|2700|105,25;");
  // With 2, plain values are stored, and only rows after the given last tm 1800 are saved: 2700 →
  // 3.25.
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Speichern(adoExport, "8210", 41, 1800, 100, table, 1, 2), 2);
  EXPECT_EQ(Query("SELECT tm, value FROM lumio_meter_readings_8210 WHERE meter_id = 41"),
            "2700|3,25;");
  // No row lies after tm 2700, so nothing is saved and -1 comes back.
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Speichern(adoExport, "8210", 41, 2700, 0, table, 1, 2), -1);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM lumio_meter_readings_2500"), "0;");
  double value = 0;
  EXPECT_TRUE(Lumio_meter_WertBeiTm(adoExport, "8210", 40, 1, 1800, value));
  EXPECT_EQ(value, 102);
  // The look-up needs the exact tm; 1801 finds nothing.
  EXPECT_FALSE(Lumio_meter_WertBeiTm(adoExport, "8210", 40, 1, 1801, value));
  // A full-precision value above ten million is kept as it is.
  const FormelTabelle big{{0, 0}, {4500, 12345678.9}, {0, 0}};
  EXPECT_EQ(Lumio_Meter_Formelzaehler_Speichern(adoExport, "8210", 42, 0, 0, big, 1, 2), 1);
  EXPECT_TRUE(Lumio_meter_WertBeiTm(adoExport, "8210", 42, 1, 4500, value));
  EXPECT_EQ(value, 12345678.9);
}

}  // namespace
}  // namespace orvo
