/*
 * Checks the raw-table queries on the embedded engine. The rows inserted by Row differ in memory
 * file, Tm and input values, so each test shows which rows a query takes and which it leaves. Each
 * test also shows what a function returns, or leaves untouched, when nothing matches or the query
 * fails.
 */
#include "orvomaster/acquisition/raw_queries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// A raw table "Halle-3" with three inputs in the raw-data database and a readings table in
// the readings database of Mandant 005, both on the embedded engine.
class RawQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    rohdaten = folder_.Open("Rohdaten.mdb");
    adobasis = folder_.Open("basis.mdb");
    ado_ZStaende = folder_.Open("ZStaende.mdb");
    rohdaten.Execute(
        "CREATE TABLE [Halle-3] (DATEINR INTEGER, TM INTEGER, E001 DOUBLE, E002 DOUBLE, "
        "E003 DOUBLE)");
    ado_ZStaende.Execute("CREATE TABLE zaehlerstaende (Meter_id INTEGER, tm INTEGER)");
  }
  void TearDown() override {
    ResetDatabaseState();
    ResetFoundationState();
  }
  // The value texts go into the SQL as they stand, so "NULL" stores a null.
  void Row(int datei, int tm, const std::string& e1, const std::string& e2,
           const std::string& e3) {
    rohdaten.Execute("INSERT INTO [Halle-3] VALUES (" + std::to_string(datei) + ", " +
                     std::to_string(tm) + ", " + e1 + ", " + e2 + ", " + e3 + ")");
  }

  JetConnectionFolder folder_;
};

TEST_F(RawQueriesTest, ValuesOfOneInput) {
  Row(0, 1000, "10", "0", "0");
  Row(0, 1900, "20", "0", "0");
  Row(0, 2800, "30", "0", "0");
  Row(3, 1900, "99", "0", "0");
  // A 1x1 array that the call must reshape to 4 by n + 1.
  std::vector<std::vector<double>> values = {{7}};
  // The row of memory file 3 at 1900 is not taken; divisor 10 turns 10, 20, 30 into 1, 2, 3, and
  // the last index stays 0.
  EXPECT_EQ(ADO_RohdatenEingangWerteLaden("Halle-3", 1000, 2800, 0, 1, values, Variant(10)),
            Variant(3));
  const std::vector<std::vector<double>> expected = {
      {1000, 1900, 2800, 0}, {1, 2, 3, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  EXPECT_EQ(values, expected);

  // An empty window, a divisor of 0 and a refused table name leave the array alone.
  const std::vector<std::vector<double>> before = values;
  EXPECT_EQ(ADO_RohdatenEingangWerteLaden("Halle-3", 5000, 6000, 0, 1, values, Variant(10)),
            Variant(-1));
  EXPECT_EQ(ADO_RohdatenEingangWerteLaden("Halle-3", 1000, 2800, 0, 1, values, Variant(0)),
            Variant(-1));
  EXPECT_NE(folder_.LogText().find("Fehler -1 err="), std::string::npos);
  // The space and the quote make the name fail the check.
  EXPECT_EQ(ADO_RohdatenEingangWerteLaden("Halle 3'", 1000, 2800, 0, 1, values, Variant(1)),
            Variant(-1));
  EXPECT_EQ(values, before);
}

TEST_F(RawQueriesTest, FirstAndLastTimes) {
  Row(0, 1000, "1", "1", "1");
  Row(0, 5000, "1", "1", "1");
  Row(3, 200, "1", "1", "1");
  ado_ZStaende.Execute("INSERT INTO zaehlerstaende VALUES (7, 300), (7, 900), (8, 100)");
  // Set here so the end can show that neither query changes it.
  DBTypBasis = 1;
  int32_t first = -5, last = -5;
  ADO_GetRohdatenVonBis(rohdaten, "Halle-3", first, last, 0);
  EXPECT_EQ(first, 1000);
  EXPECT_EQ(last, 5000);
  // Memory file 4 has no rows, so both outputs go back to 0 rather than keeping 1000 and 5000.
  ADO_GetRohdatenVonBis(rohdaten, "Halle-3", first, last, 4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);

  ZaehlerTyp meter;
  meter.lznr = 7;
  ADO_GetMinMaxTmZaehlerstaende(ado_ZStaende, meter, first, last);
  EXPECT_EQ(first, 300);
  EXPECT_EQ(last, 900);
  meter.lznr = 9;  // no readings
  ADO_GetMinMaxTmZaehlerstaende(ado_ZStaende, meter, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(DBTypBasis, 1);
}

TEST_F(RawQueriesTest, SumsOfTheInputsInAGridColumn) {
  Row(0, 1000, "5", "NULL", "1");
  Row(0, 1900, "6", "NULL", "2");
  Row(0, 9000, "100", "100", "100");  // outside the range
  Row(3, 1900, "50", "50", "50");     // another memory file
  platform::ui::FlexGrid grid;
  grid.SetRows(5);
  grid.SetCols(4);
  grid.SetTextMatrix(2, 3, "alt");
  int32_t column = 0;
  // Column 0 means the last of the four columns. Input 1 sums 5 + 6, input 2 has only nulls and
  // keeps "alt", and input 3 sums 1 + 2.
  EXPECT_EQ(ADO_SummeImpulseRohdaten(grid, "Halle-3", 1, 3, 1000, 1900, column), 0);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(grid.TextMatrix(0, 3), "Impulse im Brask");
  EXPECT_EQ(grid.TextMatrix(1, 3), "11");
  EXPECT_EQ(grid.TextMatrix(2, 3), "alt");
  EXPECT_EQ(grid.TextMatrix(3, 3), "3");

  column = 6;
  // Column 6 lies past the four columns, so the grid grows to seven.
  EXPECT_EQ(ADO_SummeImpulseRohdaten(grid, "Halle-3", 3, 3, 1000, 1900, column), 0);
  EXPECT_EQ(grid.Cols(), 7);
  EXPECT_EQ(grid.TextMatrix(3, 6), "3");
  // The table has no input 4, so the query fails.
  EXPECT_EQ(ADO_SummeImpulseRohdaten(grid, "Halle-3", 1, 4, 1000, 1900, column), -2);
}

TEST_F(RawQueriesTest, CompletenessOfAMemoryFile) {
  for (int tm = 0; tm <= 8100; tm += 900) Row(0, tm, "1", "1", "1");
  int32_t last = 0, first = 0, missing = 0;
  // Ten rows from 0 to 8100 span nine quarter hours: 9 less 10 rows is -1.
  EXPECT_EQ(ADO_GetPeakVollstaendigkeit(rohdaten, "Halle-3", last, first, missing, 0),
            Variant(8100));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(missing, -1);
  rohdaten.Execute("DELETE FROM [Halle-3] WHERE TM = 4500");
  ADO_GetPeakVollstaendigkeit(rohdaten, "Halle-3", last, first, missing, 0);
  EXPECT_EQ(missing, 0);

  last = 77;
  first = 66;
  missing = 55;
  // Memory file 3 has no rows, so the caller's last Tm comes back and first and missing are not
  // touched.
  EXPECT_EQ(ADO_GetPeakVollstaendigkeit(rohdaten, "Halle-3", last, first, missing, 3),
            Variant(77));
  EXPECT_EQ(first, 66);
  EXPECT_EQ(missing, 55);
  // There is no table Fehlt, so the query fails: -1, with first set to -1.
  EXPECT_EQ(ADO_GetPeakVollstaendigkeit(rohdaten, "Fehlt", last, first, missing, 0), Variant(-1));
  EXPECT_EQ(first, -1);
}

}  // namespace
}  // namespace orvo
