#include "orvomaster/acquisition/raw_data_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// 01.03.2024 00:00 and 02.03.2024 00:00 as Tm.
Tm From() { return DateToTm(Variant(platform::vb::DateSerial(2024, 3, 1))); }
Tm To() { return From() + 86400; }

// A raw table "Halle3" of `inputs` value columns in a fresh raw-data database, and a
// collector whose memory files 0, 3 and 4 are read past the range: file 0 with 16 inputs
// (input 2 without a meter), file 3 with 4 inputs at offset 16, file 4 with 2 at offset 20.
class RawDataGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    rohdaten = folder_.Open("Rohdaten.mdb");
    CreateTable(16);
    tolv_.iername = "Halle3";
    for (int i = 1; i <= 22; ++i) {
      tolv_.Eing[static_cast<size_t>(i)].lznr = i == 2 ? 0 : 100 + i;
      tolv_.Eing[static_cast<size_t>(i)].ZNr = "Z" + std::to_string(100 + i);
    }
    SetFile(0, 16, 0);
    SetFile(3, 4, 16);
    SetFile(4, 2, 20);
  }
  void TearDown() override {
    ResetDatabaseState();
    ResetFoundationState();
  }

  void CreateTable(int inputs) {
    std::string ddl = "CREATE TABLE Halle3 (DATEINR INTEGER, TM INTEGER";
    for (int i = 1; i <= inputs; ++i) ddl += ", E" + Three(i) + " DOUBLE";
    rohdaten.Execute(ddl + ")");
  }
  static std::string Three(int i) {
    std::string s = std::to_string(i);
    return std::string(3 - s.size(), '0') + s;
  }
  void SetFile(int datei, int inputs, int offset) {
    TolvHSDatei& file = tolv_.HS_Datei[static_cast<size_t>(datei)];
    file.HS_AnzEing = inputs;
    file.HS_EingOffset = offset;
    file.HS_PosLastReadTm = To() + 900;
  }
  // A raw row of `datei` at `tm`, input k holding tm / 900 + k / 4.
  void Row(int datei, int64_t tm) {
    std::string sql = "INSERT INTO Halle3 (DATEINR, TM, E001, E002, E003, E004) VALUES (" +
                      std::to_string(datei) + ", " + std::to_string(tm);
    for (int k = 1; k <= 4; ++k) sql += ", " + std::to_string(tm / 900 + k / 4.0);
    rohdaten.Execute(sql + ")");
  }
  void QuarterHours(int datei) {
    for (int64_t tm = From(); tm <= To(); tm += 900) Row(datei, tm);
  }
  Variant Fill() {
    return ADO_RohdatenInGridLaden(tolv_, grid_, Variant(platform::vb::DateSerial(2024, 3, 1)),
                                   Variant("02.03.2024"));
  }

  JetConnectionFolder folder_;
  TolvTyp tolv_;
  platform::ui::FlexGrid grid_;
};

TEST_F(RawDataGridTest, OneDayOfAllThreeFiles) {
  QuarterHours(0);
  QuarterHours(3);
  QuarterHours(4);
  ASSERT_EQ(Fill(), Variant(0)) << LetzterFehler;
  EXPECT_EQ(grid_.Rows(), 18002);  // 300000 / 16 + 1 cut to thousands, and two rows
  EXPECT_EQ(grid_.Cols(), 1 + 15 + 4 + 2);
  EXPECT_EQ(grid_.TextMatrix(0, 0), "Datum Uhrzeit");
  EXPECT_EQ(grid_.TextMatrix(1, 0), "");  // the lower bound is exclusive
  EXPECT_EQ(grid_.TextMatrix(2, 0), "01.03.2024 00:15");
  EXPECT_EQ(grid_.TextMatrix(97, 0), "02.03.2024 00:00");
  EXPECT_EQ(grid_.TextMatrix(0, 1), "Z101");
  EXPECT_EQ(grid_.TextMatrix(0, 2), "Z103");   // input 2 has no meter
  EXPECT_EQ(grid_.TextMatrix(0, 16), "Z117");  // file 3's first input is input 17
  EXPECT_EQ(grid_.TextMatrix(0, 20), "Z121");  // and file 4 follows
  const std::string quarter = std::to_string((From() + 900) / 900);
  EXPECT_EQ(grid_.TextMatrix(2, 1), quarter + ",25");
  EXPECT_EQ(grid_.TextMatrix(2, 16), quarter + ",25");
  EXPECT_EQ(grid_.TextMatrix(2, 19), std::to_string((From() + 900) / 900 + 1) + ",00");
}

TEST_F(RawDataGridTest, RowsOffTheGridGoToTheirNearestQuarterHour) {
  Row(0, From() + 1000);
  Row(0, From() + 1350);
  Row(3, From() + 1000);
  Row(4, From() + 1000);
  ASSERT_EQ(Fill(), Variant(0)) << LetzterFehler;
  EXPECT_EQ(grid_.TextMatrix(2, 0), "01.03.2024 00:15");
  EXPECT_EQ(grid_.TextMatrix(3, 0), "01.03.2024 00:30");
}

// Ranges of days that meet share no quarter hour: a row a few seconds off its quarter hour
// goes to the range that holds that quarter hour, and the quarter hour that ends a range (its
// 00:00 line) carries the values of every file, also when its rows are late.
TEST_F(RawDataGridTest, EachQuarterHourBelongsToOneRangeWithAllItsValues) {
  for (int64_t spaet : {0, 100, 449}) {
    SCOPED_TRACE(spaet);
    rohdaten.Execute("DELETE FROM Halle3");
    for (int datei : {0, 3, 4}) {
      Row(datei, From() + spaet);  // the previous range's last quarter hour
      Row(datei, From() + 900);
      Row(datei, To() + spaet);
    }
    ASSERT_EQ(Fill(), Variant(0)) << LetzterFehler;
    EXPECT_EQ(grid_.TextMatrix(1, 0), "");
    EXPECT_EQ(grid_.TextMatrix(2, 0), "01.03.2024 00:15");
    EXPECT_EQ(grid_.TextMatrix(97, 0), "02.03.2024 00:00");
    const std::string quarter = std::to_string((To() + spaet) / 900);
    EXPECT_EQ(grid_.TextMatrix(97, 1), quarter + ",25");
    EXPECT_EQ(grid_.TextMatrix(97, 16), quarter + ",25");
    EXPECT_EQ(grid_.TextMatrix(97, 20), quarter + ",25");

    // The next day's range starts after it.
    for (int datei : {0, 3, 4}) Row(datei, To() + 900);
    for (int datei : {0, 3, 4})
      tolv_.HS_Datei[static_cast<size_t>(datei)].HS_PosLastReadTm += 86400;
    ASSERT_EQ(ADO_RohdatenInGridLaden(tolv_, grid_, Variant("02.03.2024"), Variant("03.03.2024")),
              Variant(0))
        << LetzterFehler;
    EXPECT_EQ(grid_.TextMatrix(1, 0), "");
    EXPECT_EQ(grid_.TextMatrix(2, 0), "02.03.2024 00:15");
    for (int datei : {0, 3, 4})
      tolv_.HS_Datei[static_cast<size_t>(datei)].HS_PosLastReadTm -= 86400;
  }
}

TEST_F(RawDataGridTest, MissingDataAndRefusals) {
  QuarterHours(0);
  // File 0 read only up to the end of the range.
  tolv_.HS_Datei[0].HS_PosLastReadTm = To();
  EXPECT_EQ(Fill(), Variant(-1));
  EXPECT_EQ(LetzterFehler, "Zähler-Daten nur bis 02.03.2024 vorhanden!");
  EXPECT_EQ(grid_.Rows(), 2);
  tolv_.HS_Datei[0].HS_PosLastReadTm = To() + 900;

  // File 3 read past the range but without rows in it: its columns stay, headed and empty,
  // beside the counter values.
  EXPECT_EQ(Fill(), Variant(0));
  EXPECT_EQ(grid_.TextMatrix(0, 15), "Z116");
  EXPECT_EQ(grid_.TextMatrix(0, 16), "Z117");
  EXPECT_EQ(grid_.TextMatrix(1, 16), "");
  // A Tolv logger has no analog files read.
  tolv_.HS_Datei[3].HS_PosLastReadTm = 0;
  EXPECT_EQ(Fill(), Variant(-4));
  EXPECT_EQ(LetzterFehler, "Analog-Daten nur bis 01.01.1970 vorhanden!");

  tolv_.iername = "Halle3; DROP TABLE Halle3";
  EXPECT_EQ(Fill(), Variant(-99));
  EXPECT_NO_THROW(rohdaten.Execute("SELECT * FROM Halle3"));
}

// No counter rows (-2) is told from a counter query that fails (-99, with its error), which
// a caller must not take for a range without data.
TEST_F(RawDataGridTest, NoCounterRowsOrAnEmptyRange) {
  EXPECT_EQ(Fill(), Variant(-2));
  EXPECT_EQ(ADO_RohdatenInGridLaden(tolv_, grid_, Variant("02.03.2024"), Variant("01.03.2024")),
            Variant(-1));
  LetzterFehler.clear();
  rohdaten.Execute("DROP TABLE Halle3");
  EXPECT_EQ(Fill(), Variant(-99));
  EXPECT_FALSE(LetzterFehler.empty());
}

TEST_F(RawDataGridTest, DataBeyondTheTopCountFail) {
  // 124 inputs: at most 2000 counter rows, a row further on lies past the grid.
  rohdaten.Execute("DROP TABLE Halle3");
  CreateTable(124);
  SetFile(0, 124, 0);
  tolv_.HS_Datei[0].HS_PosLastReadTm = From() + 3000 * 900;
  Row(0, From() + 2500 * 900);
  EXPECT_EQ(ADO_RohdatenInGridLaden(tolv_, grid_, Variant("01.03.2024"), Variant("30.03.2024")),
            Variant(-99));
  EXPECT_FALSE(LetzterFehler.empty());

  // More counter rows than the top count inside the grid's quarter hours (two a quarter hour):
  // the fill fails rather than leaving the later ones out.
  rohdaten.Execute("DELETE FROM Halle3");
  rohdaten.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2001) "
      "INSERT INTO Halle3 (DATEINR, TM, E001) SELECT 0, " +
      std::to_string(From()) + " + i * 450, 1 FROM n");
  EXPECT_EQ(RohdatenGridZeilen(tolv_), 2000);
  EXPECT_EQ(ADO_RohdatenInGridLaden(tolv_, grid_, Variant("01.03.2024"), Variant("30.03.2024")),
            Variant(-99));
  EXPECT_EQ(LetzterFehler, "Mehr als 2000 Zähler-Datensätze im Zeitraum");
}

}  // namespace
}  // namespace orvo
