#include "orvomaster/acquisition/raw_table_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/engine_sql.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"

namespace orvo {
namespace {

// The raw-data database of a new Mandant with MinMaxTm and raw table Z1: memory file 0 up to
// Tm 3000 (record 12), file 1 with a newer row; a row of file 1 shares file 0's newest Tm and
// comes first, so a lookup that forgets the file number finds it.
class RawTablePositionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ADO_RohdatenbankUpdate(rohdaten, true);
    basis_.Raw({"CREATE TABLE Z1 (DateiNr INTEGER, SatzNr INTEGER, Tm INTEGER, E001 DOUBLE)",
                "INSERT INTO Z1 VALUES (1, 77, 3000, 0)", "INSERT INTO Z1 VALUES (0, 10, 1000, 0)",
                "INSERT INTO Z1 VALUES (0, 12, 3000, 0)", "INSERT INTO Z1 VALUES (0, 11, 2000, 0)",
                "INSERT INTO Z1 VALUES (1, 78, 9000, 0)"});
  }
  std::vector<std::string> Booked() {
    return RawRows(
        rohdaten,
        "SELECT Tabelle, DateiNr, MaxTm, HS_SatzNr, MaxNr FROM MinMaxTm ORDER BY DateiNr");
  }

  MeterBasis basis_;
};

TEST_F(RawTablePositionsTest, FallbackTakesTheNewestRowOfTheFileAndBooksIt) {
  struct Case {
    int32_t engine_type;
    int32_t datei_nr;
    int32_t result;
    int32_t tm;
    int32_t satz_nr;
  };
  // Engine 4 runs its WITH form on the embedded engine, which reads it too.
  const Case cases[] = {{1, 0, 0, 3000, 12}, {5, 1, 0, 9000, 78}, {4, 0, 0, 3000, 12},
                        {1, 2, -2, -1, -1},  {2, 0, -3, -1, -1},  {3, 0, -3, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("engine " + std::to_string(c.engine_type) + " file " + std::to_string(c.datei_nr));
    rohdaten.Execute("DELETE FROM MinMaxTm");
    int32_t tm = -1;
    int32_t satz_nr = -1;
    EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(c.engine_type, c.datei_nr, "Z1", tm, satz_nr),
              c.result);
    EXPECT_EQ(tm, c.tm);
    EXPECT_EQ(satz_nr, c.satz_nr);
    const std::vector<std::string> booked =
        c.result == 0
            ? std::vector<std::string>{"Z1|" + std::to_string(c.datei_nr) + "|" +
                                       std::to_string(c.tm) + "|" + std::to_string(c.satz_nr) +
                                       "|" + std::to_string(c.satz_nr)}
            : std::vector<std::string>{};
    EXPECT_EQ(Booked(), booked);
  }
}

TEST_F(RawTablePositionsTest, ABookedRowIsTakenBeforeTheRawTable) {
  int32_t tm = 0;
  int32_t satz_nr = 0;
  ASSERT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(1, 0, "Z1", tm, satz_nr), 0);
  rohdaten.Execute("DELETE FROM Z1");
  tm = satz_nr = 0;
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(1, 0, "Z1", tm, satz_nr), 0);
  EXPECT_EQ(tm, 3000);
  EXPECT_EQ(satz_nr, 12);
  // SQL Server has no fallback query, but a booked row serves it.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(2, 0, "Z1", tm, satz_nr), 0);
  EXPECT_EQ(satz_nr, 12);
}

TEST_F(RawTablePositionsTest, RefusedOrMissingTablesAreErrors) {
  int32_t tm = 5;
  int32_t satz_nr = 6;
  for (const char* name : {"Z1; DROP TABLE Z1", "Fehlt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(1, 0, name, tm, satz_nr), -1);
    EXPECT_EQ(tm, 5);
    EXPECT_EQ(satz_nr, 6);
  }
  EXPECT_NE(basis_.LogText().find("Fehler ADO_GetMaxTmUndSpPlatnrVonTabelleTolv : "
                                  "Ungültiger Tabellenname: Z1; DROP TABLE Z1"),
            std::string::npos);
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM Z1"), std::vector<std::string>{"5"});
}

TEST_F(RawTablePositionsTest, StationFilePositionIsTheSatzNrOfTheNewestRow) {
  TolvTyp station;
  station.iername = "Z1";
  int32_t tm = -5;
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 0, tm), 12);
  EXPECT_EQ(tm, 3000);
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 1, tm), 78);
  EXPECT_EQ(tm, 9000);
  // A file without rows starts from position 0.
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 3, tm), 0);
  EXPECT_EQ(tm, 0);
  // A failed query is an error, the Tm left as it was.
  tm = 42;
  station.iername = "Fehlt";
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 0, tm), -1);
  EXPECT_EQ(tm, 42);
  station.iername = "Z1'";
  EXPECT_EQ(Quelm_HSGetMaxTmUndPos(rohdaten, station, 0, tm), -1);
  EXPECT_EQ(tm, 42);
}

// The texts as each engine receives them; the WITH form joins on the file number too.
TEST(NewestRawRowSqlTest, TextsPerEngine) {
  struct Case {
    int16_t engine_type;
    const char* quoted;
    const char* text;
  };
  const Case cases[] = {
      {1, "[Z1]", "SELECT Top 1  TM, SATZNR FROM [Z1] WHERE DATEINR = ? ORDER BY TM DESC"},
      {2, "[Z1]", "SELECT Top 1  TM, SATZNR FROM [Z1] WHERE DATEINR = ? ORDER BY TM DESC"},
      {3, "[Z1]", "SELECT Top 1  TM, SATZNR FROM [Z1] WHERE DATEINR = ? ORDER BY TM DESC"},
      {5, "`Z1`", "SELECT TM, SatzNr from `Z1` where DateiNr = ? order by Tm desc limit 1"},
      {4, "Z1",
       " with MinMax as ( SELECT DATEINR,  Max(TM) AS MaxTM from Z1 where DateiNr = ? GROUP BY "
       "DATEINR ) select SatzNr, Tm from Z1 inner join MinMax on Z1.tm = MinMax.maxtm AND "
       "Z1.DateiNr = MinMax.DATEINR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine_type);
    EXPECT_EQ(AdaptSqlToEngine(NewestRawRowSql(c.engine_type, c.quoted), c.engine_type,
                               c.engine_type == 4 ? 0 : 1, false),
              c.text);
  }
}

}  // namespace
}  // namespace orvo
