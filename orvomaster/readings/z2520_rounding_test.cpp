#include "orvomaster/readings/z2520_rounding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/station_checks.h"
#include "orvomaster/readings/testing/station_tables.h"

namespace orvo {
namespace {

using testing::StationRow;

constexpr int32_t kStart = kStationCheckStart;

class Z2520RoundingTest : public ::testing::Test {
 protected:
  static std::vector<std::string> Rows(const std::string& sql) { return RawRows(rohdaten, sql); }

  testing::StationBasis basis_;
};

// Only rows not yet examined or to be examined again, of memory file 0 and later than one hour
// before 1.1.2023, are rounded; E009 lies outside the rounded columns.
TEST_F(Z2520RoundingTest, RoundsTheUnexaminedRowsOfMemoryFileZeroAfterTheStart) {
  const std::string t = std::to_string(kStart);
  rohdaten.Execute(
      "INSERT INTO Z2520 (TM, DateiNr, Fehler, E010, E012, E034, Databox_ID) VALUES "
      "(" +
      t +
      " + 100, 0, NULL, 1.2344, 1.2346, 7.00049, 0), "
      "(" +
      t +
      " - 3599, 0, -1, 1.2344, 1.2346, 7.00049, 0), "
      "(" +
      t +
      " - 3600, 0, NULL, 1.2344, 1.2346, 7.00049, 0), "
      "(" +
      t +
      " + 200, 0, 0, 1.2344, 1.2346, 7.00049, 0), "
      "(" +
      t +
      " + 300, 0, 99, 1.2344, 1.2346, 7.00049, 0), "
      "(" +
      t +
      " + 400, 1, NULL, 1.2344, 1.2346, 7.00049, 0), "
      "(" +
      t + " + 500, 1, -1, 1.2344, 1.2346, 7.00049, 0)");
  StationRow("Z2520", kStart + 600, {{"E012", "-0.0004"}, {"E009", "1.2344"}});

  // The last row's E012 fell to 0: it is marked.
  ASSERT_EQ(Z2520_WerteRunden(rohdaten), 1);

  EXPECT_EQ(Rows("SELECT TM - " + t + ", E010, E012, E034, E009 FROM Z2520 ORDER BY TM"),
            (std::vector<std::string>{
                "-3600|1,2344|1,2346|7,00049|NULL",  // at the bound
                "-3599|1,234|1,235|7,001|NULL",
                "100|1,234|1,235|7,001|NULL",
                "200|1,2344|1,2346|7,00049|NULL",  // examined
                "300|1,2344|1,2346|7,00049|NULL",
                "400|1,2344|1,2346|7,00049|NULL",  // memory file 1
                "500|1,2344|1,2346|7,00049|NULL",
                "600|NULL|0|NULL|1,2344",
            }));
}

// Each selected row is compared with the selected row before it in Tm order; the rows are
// stored out of that order. A fall of exactly one thousandth is no fall; a Null on either
// side is none either. Rows that are examined, or of memory file 1, are neither marked nor
// compared with.
TEST_F(Z2520RoundingTest, MarksTheRowsWhoseValuesFell) {
  StationRow("Z2520", kStart + 100, {{"E012", "1"}, {"E020", "5"}});
  StationRow("Z2520", kStart + 300, {{"E012", "0.997"}, {"E020", "5"}});
  StationRow("Z2520", kStart + 200, {{"E012", "0.998"}, {"E020", "5"}});
  rohdaten.Execute("INSERT INTO Z2520 (TM, DateiNr, Fehler, E012, E020, Databox_ID) VALUES (" +
                   std::to_string(kStart + 250) + ", 0, 0, 0.5, 0.5, 0)");
  StationRow("Z2520", kStart + 350, {{"E012", "0.1"}, {"E020", "0.1"}}, 1);
  StationRow("Z2520", kStart + 400, {{"E012", "0.997"}});
  StationRow("Z2520", kStart + 500, {{"E012", "0.997"}, {"E020", "4"}});
  StationRow("Z2520", kStart + 600, {{"E012", "0.997"}, {"E020", "3.5"}});
  StationRow("Z2520", kStart + 700, {{"E012", "0.998"}, {"E020", "3.6"}});

  EXPECT_EQ(Z2520_WerteRunden(rohdaten), 2);

  EXPECT_EQ(Rows("SELECT TM - " + std::to_string(kStart) + ", Fehler FROM Z2520 ORDER BY TM"),
            (std::vector<std::string>{"100|NULL", "200|99", "250|0", "300|0", "350|NULL", "400|0",
                                      "500|0", "600|99", "700|0"}));

  // Marked rows are not examined again until something marks them -1.
  EXPECT_EQ(Z2520_WerteRunden(rohdaten), 0);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM Z2520 WHERE Fehler = 99"), (std::vector<std::string>{"2"}));
}

TEST_F(Z2520RoundingTest, AMissingTableIsReportedAndLogged) {
  rohdaten.Execute("DROP TABLE Z2520");

  EXPECT_EQ(Z2520_WerteRunden(rohdaten), -1);

  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_NE(basis_.LogText().find("Fehler in Z2520_WerteRunden : " + LetzterFehler),
            std::string::npos);
}

}  // namespace
}  // namespace orvo
