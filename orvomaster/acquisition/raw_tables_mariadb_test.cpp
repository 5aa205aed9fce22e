// The raw tables and their slot fields on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/acquisition/raw_tables_slots.h"
#include "orvomaster/acquisition/testing/collector_list_mariadb_fixture.h"
#include "orvomaster/acquisition/testing/raw_table_columns.h"
#include "orvomaster/acquisition/testing/raw_tables_mariadb_schema.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using Names = std::vector<std::string>;

// An empty raw-data database on the server (engine 5).
class RawTablesMariaDbTest : public CollectorMariaDbTest {
 protected:
  // Each test starts from the fixture's database with no collectors listed.
  void SetUp() override { SetUpWith({}); }

  // The server's column lines of E<first> to E<last> of a collector table.
  static Names Values(int first, int last, const std::string& nullability) {
    // Each line pairs a value column name from Layout with its type and nullability, the form
    // ServerColumns reports, so Values(4, 5, "null") gives the lines of E004 and E005.
    Names lines;
    for (const std::string& name : Layout({}, first, last, {})) {
      lines.push_back(name + " double " + nullability);
    }
    return lines;
  }
};

TEST_F(RawTablesMariaDbTest, CollectorTableByItsNameWithTheMySqlTypes) {
  TolvTyp station = RawTableCollector("Z-2519", "Quelm", 3);
  // The count 64 is passed but not used: the table gets E001 to E003 because AnzEing is 3.
  ASSERT_EQ(ADO_CreateTolvTabelle(rohdaten, station, 64), 0) << LetzterFehler;
  EXPECT_EQ(DBTypBasis, 5);

  // Among the head columns only NR is not null; the value columns and slot fields allow null,
  // Databox_ID does not.
  Names expected = {"NR int not null", "DateiNr int null", "DT datetime null", "Tm int null",
                    "SatzNr int null"};
  for (const std::string& line : Values(1, 3, "null")) expected.push_back(line);
  for (const char* line : {"TmRest int null", "TmPeak int null", "TmPeakNr int null",
                           "TmDiff int null", "MEZ smallint null", "Databox_ID int not null"}) {
    expected.push_back(line);
  }
  EXPECT_EQ(ServerColumns(rohdaten, "z-2519"), expected);

  // The station grows to 5 inputs: rows stay, the probe column after E005 is gone again.
  rohdaten.Execute("INSERT INTO `Z-2519` (DateiNr, Tm, SatzNr, E003) VALUES (0, 1000, 1, 3.5)");
  rohdaten.Execute("INSERT INTO `Z-2519` (DateiNr, Tm, SatzNr) VALUES (0, 1349, 2)");
  rohdaten.Execute("INSERT INTO `Z-2519` (DateiNr, Tm, SatzNr) VALUES (0, 1350, 3)");
  // Quelm is none of Tolv, Kesk and Brask, so after adding E004 and E005 the call probes E006 and
  // drops it again because it holds nothing.
  station.AnzEing = 5;
  ASSERT_EQ(ADO_CreateTolvTabelle(rohdaten, station, 64), 0) << LetzterFehler;
  const Names grown = ServerColumns(rohdaten, "z-2519");
  // The new columns come last, after Databox_ID, not next to E003.
  EXPECT_EQ(Names(grown.end() - 2, grown.end()), Values(4, 5, "null"));
  EXPECT_EQ(grown.size(), expected.size() + 2);
  // The row values survive the extension; ColumnValues shows 3.5 as "3,5" and NULL as an empty
  // string.
  EXPECT_EQ(ColumnValues(rohdaten, "`Z-2519`", "E003", "NR"), (Names{"3,5", "", ""}));

  // The slot fields in MySQL's own dialect.
  ASSERT_EQ(ADO_PeakFelderBerechnen(station, " Where TmPeaknr Is null"), 0) << LetzterFehler;
  // Worked for Tm 1349: 1349 DIV 900 = 1 and 449 DIV 450 = 0, so TmPeakNr 1; for 1350 the rest 450
  // gives 1 + 1 = 2.
  EXPECT_EQ(ColumnValues(rohdaten, "`Z-2519`", "TmPeakNr", "NR"), (Names{"1", "1", "2"}));
  // TmDiff is |Tm - TmPeak|: 1350 gives |1350 - 1800| = 450, the same as its rest because 900 -
  // 450 = 450.
  EXPECT_EQ(ColumnValues(rohdaten, "`Z-2519`", "TmDiff", "NR"), (Names{"100", "449", "450"}));
  EXPECT_EQ(ColumnValues(rohdaten, "`Z-2519`", "TmRest", "NR"), (Names{"100", "449", "450"}));
  EXPECT_EQ(ColumnValues(rohdaten, "`Z-2519`", "TmPeak", "NR"), (Names{"900", "900", "1800"}));
}

TEST_F(RawTablesMariaDbTest, AProbedColumnHoldingDataStays) {
  // An older layout: E002 is missing and E003 already holds 3 in the only row.
  rohdaten.Execute(
      "CREATE TABLE ST (NR INT AUTO_INCREMENT PRIMARY KEY, Tm INT, E001 DOUBLE, E003 DOUBLE)");
  rohdaten.Execute("INSERT INTO ST (Tm, E001, E003) VALUES (1000, 1, 3)");
  TolvTyp station = RawTableCollector("ST", "Quelm", 2);
  // With two inputs E002 is added and E003, the column after the last input, is probed; it holds a
  // value and stays.
  ASSERT_EQ(ADO_CreateTolvTabelle(rohdaten, station, 64), 0) << LetzterFehler;
  EXPECT_EQ(ColumnValues(rohdaten, "ST", "E003", "NR"), Names{"3"});
}

TEST_F(RawTablesMariaDbTest, TheMandantTableHasAtLeast64ValueColumns) {
  EXPECT_EQ(ADO_CreateLumioRohdatenTabelle(rohdaten, "005", 12), 0) << LetzterFehler;
  // Unlike a collector table, the head is all not null, DT is an int, and Databox_ID, DateiNr and
  // Tm are indexed.
  Names expected = {
      "NR int not null", "Databox_ID int not null indexed", "DateiNr smallint not null indexed",
      "DT int not null", "Tm int not null indexed",         "SatzNr int not null"};
  for (const std::string& line : Values(1, 64, "null")) expected.push_back(line);
  for (const char* line : {"TmRest int null", "TmPeak int null", "TmPeakNr int null",
                           "TmDiff int null", "MEZ smallint null", "HS_Nr smallint null"}) {
    expected.push_back(line);
  }
  EXPECT_EQ(ServerColumns(rohdaten, "lumio_rohdaten_005"), expected);

  // It exists: a larger count adds nothing.
  EXPECT_EQ(ADO_CreateLumioRohdatenTabelle(rohdaten, "005", 100), 0);
  EXPECT_EQ(ServerColumns(rohdaten, "lumio_rohdaten_005").size(), expected.size());

  // A new suffix takes a count above 64 as it is: 6 head, 100 value and 6 tail columns.
  EXPECT_EQ(ADO_CreateLumioRohdatenTabelle(rohdaten, "006", 100), 0);
  EXPECT_EQ(ServerColumns(rohdaten, "lumio_rohdaten_006").size(), 6u + 100u + 6u);

  EXPECT_EQ(ADO_CreateLumioRohdatenTabelle(rohdaten, "", 12), -1);
}

}  // namespace
}  // namespace orvo
