#include "orvomaster/readings/raw_repairs.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

// A raw table "P1" with four value columns and four rows (Nr 1 to 4) on rohdaten.
class RawRepairsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::CreateRawTable("P1", 4, false); }

  void Rows(const std::vector<std::string>& values) const {
    for (const std::string& v : values) {
      b_.Raw(
          {"INSERT INTO P1 (TM, DateiNr, SatzNr, E001, E002, E003, E004, Databox_ID) "
           "VALUES (1000, 0, 1, " +
           v + ", 0)"});
    }
  }
  static std::vector<std::string> Table() {
    return RawRows(rohdaten, "SELECT NR, E001, E002, E003, E004 FROM P1 ORDER BY NR");
  }

  CollectorBasis b_;
};

// The block of columns and the range of records are set, nothing beside them; a value with
// a fraction arrives whole under German settings, and a first input above the last sets only
// the first input's column.
TEST_F(RawRepairsTest, SetsTheBlockOfColumnsInTheRangeOfRecords) {
  struct Case {
    const char* name;
    int32_t von_nr, bis_nr, von_eing, bis_eing;
    double wert;
    std::vector<std::string> table;
  };
  for (const Case& c : {
           Case{"block", 2, 3, 2, 3, 0, {"1|9|9|9|9", "2|9|0|0|9", "3|9|0|0|9", "4|9|9|9|9"}},
           Case{"reversed",
                1,
                4,
                3,
                1,
                1.5,
                {"1|9|9|1,5|9", "2|9|9|1,5|9", "3|9|9|1,5|9", "4|9|9|1,5|9"}},
       }) {
    SCOPED_TRACE(c.name);
    rohdaten.Execute("DROP TABLE P1");
    testing::CreateRawTable("P1", 4, false);
    Rows({"9, 9, 9, 9", "9, 9, 9, 9", "9, 9, 9, 9", "9, 9, 9, 9"});
    RohdatenWerteAufNullSetzen(rohdaten, "P1", c.von_nr, c.bis_nr, c.von_eing, c.bis_eing, c.wert);
    EXPECT_EQ(Table(), c.table);
  }
  // The log keeps the statement on one line.
  EXPECT_NE(b_.LogText().find("RohdatenWerteAufNullSetzen    UPDATE [P1]   SET E002 = 0   , "
                              "E003 = 0     WHERE nr >= 2 AND NR <=3"),
            std::string::npos);
}

// A closed connection is opened again as the raw-data database before the statement runs.
TEST_F(RawRepairsTest, ReconnectsAClosedRawDatabase) {
  Rows({"9, 9, 9, 9"});
  rohdaten.Close();
  RohdatenWerteAufNullSetzen(rohdaten, "P1", 0, 100, 1, 1, 0);
  ASSERT_EQ(rohdaten.State(), 1) << LetzterFehler;
  EXPECT_EQ(Table(), std::vector<std::string>{"1|0|9|9|9"});
}

// A name that is no raw table, an input past the byte range and a missing column change
// nothing and leave their reason in LetzterFehler and the log.
TEST_F(RawRepairsTest, RefusesBadNamesAndInputs) {
  Rows({"9, 9, 9, 9"});
  for (auto [table, von, bis] :
       {std::tuple{"P1 SET E001 = 5 --", 1, 1}, std::tuple{"P1", 1, 255}, std::tuple{"P1", 4, 5}}) {
    SCOPED_TRACE(std::string(table) + " " + std::to_string(bis));
    LetzterFehler = "";
    RohdatenWerteAufNullSetzen(rohdaten, table, 0, 100, von, bis, 0);
    EXPECT_NE(LetzterFehler, "");
    EXPECT_NE(b_.LogText().find("FEHLER RohdatenWerteAufNullSetzen " + LetzterFehler),
              std::string::npos);
  }
  EXPECT_EQ(Table(), std::vector<std::string>{"1|9|9|9|9"});
}

// Whole register values become the single they encode (1191615329 is 34459.37890625, BFC00000
// is -1.5, 3F800000 is 1); 0 and fractions stay; a row counts once however many of its columns
// change; records outside the range stay.
TEST_F(RawRepairsTest, ConvertsWholeRegisterValuesOfTheRange) {
  Rows({"1191615329, 0, 2.5, 1191615329", "-1077936128, 1065353216, 0, 7", "0, 0.25, 0, 1065353216",
        "1065353216, 0, 0, 0"});
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "P1", 1, 3, 1, 3), 2);
  EXPECT_EQ(Table(), (std::vector<std::string>{"1|34459,37890625|0|2,5|1191615329", "2|-1,5|1|0|7",
                                               "3|0|0,25|0|1065353216", "4|1065353216|0|0|0"}));
  EXPECT_NE(b_.LogText().find("Plexa_Float32AusLong_Berechnen Anz = 2  Tabelle P1 VonNr 1 "
                              "BisNr 3 VonEing 1 BisEing 3"),
            std::string::npos);
}

// A highest Nr of 0 converts to the end of the table; no matching row gives 0 and the log line.
TEST_F(RawRepairsTest, HighestNrZeroReachesTheEndAndNoRowGivesZero) {
  Rows({"1065353216, 0, 0, 0", "1065353216, 0, 0, 0", "1065353216, 0, 0, 0"});
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "P1", 2, 0, 1, 1), 2);
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM P1 ORDER BY NR"),
            (std::vector<std::string>{"1065353216", "1", "1"}));
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "P1", 50, 60, 1, 1), 0);
  EXPECT_NE(b_.LogText().find("Anz = 0  Tabelle P1 VonNr 50 BisNr 60"), std::string::npos);
}

// A whole value past the Long range ends the run with -99 after the rows before it, and so
// does a missing column; the detail line follows only with AdminLog. A name that is no raw
// table cannot be read: -1.
TEST_F(RawRepairsTest, ErrorsEndTheConversion) {
  Rows({"1065353216, 0, 0, 0", "3000000000, 0, 0, 0", "1065353216, 0, 0, 0"});
  LogSchalter[0] = -1;
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "P1", 1, 3, 1, 1), -99);
  LogSchalter[0] = 0;
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM P1 ORDER BY NR"),
            (std::vector<std::string>{"1", "3000000000", "1065353216"}));
  EXPECT_NE(b_.LogText().find("Fehler in Plexa_Float32AusLong_Berechnen : " + LetzterFehler),
            std::string::npos);
  EXPECT_NE(b_.LogText().find("FEHLER Plexa_Float32AusLong_Berechnen "), std::string::npos);
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "P1;DROP TABLE P1", 1, 3, 1, 1), -1);
  EXPECT_EQ(Plexa_Float32AusLong_Berechnen(rohdaten, "P1", 1, 3, 1, 9), -99);
  EXPECT_EQ(LetzterFehler, "Spalte E005 fehlt in Tabelle [P1]");
}

}  // namespace
}  // namespace orvo
