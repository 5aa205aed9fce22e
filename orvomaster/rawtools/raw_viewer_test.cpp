/*
 * Tests the raw-data viewer on a SQLite raw-data database that the fixture fills with two memory
 * files of three rows each and three MinMaxTm rows. The tests cover converting period fields to Tm
 * and the period delete by von, by bis, per file and across files. They also cover its refusal and
 * rollback, blanking grid rows with the prepared statement, and the period proposal from the
 * memory-file grid. The helpers read rows in NR order as "DateiNr|SatzNr" texts.
 */
#include "orvomaster/rawtools/raw_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/database/testing/sqlite_raw_data.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Texte = std::vector<std::string>;

constexpr int32_t T0 = 1706745600;  // 01.02.2024 00:00

// The raw-data database on SQLite: Z2520 with memory files 0 and 1 at T0 - 900, T0 and
// T0 + 900 (SatzNr 1 to 3 each), and MinMaxTm rows of Z2520 (files 0 and 1) and of Z2519.
class RawViewerTest : public SqliteRawDataTest {
 protected:
  void SetUp() override {
    SqliteRawDataTest::SetUp();
    testing::CreateRawTable("Z2520", 2, false);
    for (int32_t datei : {0, 1}) {
      for (int32_t k = 0; k < 3; ++k) {
        rohdaten.Execute("INSERT INTO Z2520 (TM, DateiNr, SatzNr) VALUES (" +
                         std::to_string(T0 + 900 * (k - 1)) + ", " + std::to_string(datei) + ", " +
                         std::to_string(k + 1) + ")");
      }
    }
    rohdaten.Execute("CREATE TABLE MinMaxTm (Tabelle TEXT(50), DateiNr LONG, MaxTm LONG)");
    rohdaten.Execute(
        "INSERT INTO MinMaxTm VALUES ('Z2520', 0, 1), ('Z2520', 1, 1), ('Z2519', 0, 1)");
  }

  static Texte Zeilen() {
    return RawRows(rohdaten, "SELECT DateiNr, SatzNr FROM Z2520 ORDER BY NR");
  }
  static Texte MinMax() { return RawRows(rohdaten, "SELECT Tabelle FROM MinMaxTm ORDER BY 1"); }
};

TEST_F(RawViewerTest, PeriodFieldsGiveBoundsFrom1970On) {
  EXPECT_EQ(PeriodenGrenze("01.02.2024 00:00"), T0);
  // Both expected values are midnight UTC, so the July date, in summer time, is not moved by an
  // hour.
  EXPECT_EQ(PeriodenGrenze("01.07.2024"), 1719792000);  // no summer-time correction
  // Each gives 0: empty, plain text, a time before 1970 and a bare number.
  for (const std::string text : {"", "abc", "31.12.1969 23:00", "12"}) {
    EXPECT_EQ(PeriodenGrenze(text), 0) << text;
  }
}

TEST_F(RawViewerTest, DeletingFromVonRemovesTheFileFromThatTimeAndEveryMinMaxRowOfTheTable) {
  // The "]" that the question appends closes the bracket opened in the file text.
  EXPECT_EQ(ZeitraumLoeschenFrage("Z2520", "Datei0 [0", "01.02.2024 00:00", ""),
            "Z2520 : Alle Daten aus Z2520  Datei0 [0]\r\n\r\nvon 01.02.2024 00:00\r\nbis "
            "\r\n\r\n werden gelöscht Wollen Sie fortfahren?");
  // File 0 loses SatzNr 2 and 3 (T0 and T0 + 900); both Z2520 MinMaxTm rows go, and the Z2519 row
  // stays.
  ASSERT_TRUE(ZeitraumLoeschen(rohdaten, "Z2520", T0, 0, false, 0)) << LetzterFehler;
  EXPECT_EQ(Zeilen(), (Texte{"0|1", "1|1", "1|2", "1|3"}));
  EXPECT_EQ(MinMax(), (Texte{"Z2519"}));
}

TEST_F(RawViewerTest, DeletingUpToBisOverAllFiles) {
  // Deleting up to T0 across files removes SatzNr 1 and 2 of both files.
  ASSERT_TRUE(ZeitraumLoeschen(rohdaten, "Z2520", 0, T0, true, 0)) << LetzterFehler;
  EXPECT_EQ(Zeilen(), (Texte{"0|3", "1|3"}));
  // Of the remaining rows, only file 1's row at T0 + 900 lies in the period for file 1.
  ASSERT_TRUE(ZeitraumLoeschen(rohdaten, "Z2520", T0, T0 + 900, false, 1));
  EXPECT_EQ(Zeilen(), (Texte{"0|3"}));
}

TEST_F(RawViewerTest, APeriodWithoutBoundsOrAFailingStepDeletesNothing) {
  EXPECT_FALSE(ZeitraumLoeschen(rohdaten, "Z2520", 0, 0, true, 0));
  EXPECT_EQ(LetzterFehler, kKeinZeitraum);
  // An unknown table is refused before any statement runs, so the row and MinMaxTm counts stay at
  // 6 and 3.
  EXPECT_FALSE(ZeitraumLoeschen(rohdaten, "Z2521", T0, 0, true, 0));
  EXPECT_EQ(LetzterFehler, "Keine Rohdatentabelle : Z2521");
  EXPECT_EQ(Zeilen().size(), 6u);
  EXPECT_EQ(MinMax().size(), 3u);
  // The raw delete and the MinMaxTm delete are one: without MinMaxTm the rows stay.
  rohdaten.Execute("DROP TABLE MinMaxTm");
  // The failing MinMaxTm delete takes the raw delete back with it.
  EXPECT_FALSE(ZeitraumLoeschen(rohdaten, "Z2520", T0, 0, true, 0));
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(Zeilen().size(), 6u);
}

TEST_F(RawViewerTest, BlankingRowsKeepsTheKeysAndPreparesTheDelete) {
  ui::FlexGrid grid;
  grid.SetCols(7);
  grid.SetRows(4);
  for (int32_t r = 1; r < 4; ++r) {
    for (int32_t c = 0; c < 7; ++c) grid.SetTextMatrix(r, c, std::to_string(10 * r + c));
  }
  std::string text25 = "alt";
  // Rows 2 and 3 lose columns 4 to 6; columns 0 to 3 and row 1 keep their values.
  ASSERT_TRUE(ZeilenLeeren(grid, "2", "3", "Z2520", "20", "30", 11, text25));
  EXPECT_EQ(text25, "DELETE FROM Z2520\r\n WHERE Nr >=  20 AND Nr <= 30\r\n AND DateiNr = 11");
  EXPECT_EQ(grid.TextMatrix(2, 3), "23");
  EXPECT_EQ(grid.TextMatrix(2, 4), "");
  EXPECT_EQ(grid.TextMatrix(3, 6), "");
  EXPECT_EQ(grid.TextMatrix(1, 4), "14");
  // Von above Bis blanks nothing but still writes the statement.
  grid.SetTextMatrix(3, 6, "36");
  ASSERT_TRUE(ZeilenLeeren(grid, "3", "1", "Z2520", "30", "10", 11, text25));
  EXPECT_EQ(grid.TextMatrix(3, 6), "36");
  EXPECT_EQ(text25, "DELETE FROM Z2520\r\n WHERE Nr >=  30 AND Nr <= 10\r\n AND DateiNr = 11");
  // Rows outside 1 to Rows - 1, or fields that are no numbers, are refused.
  for (const Texte& felder :
       {Texte{"0", "1"}, Texte{"1", "4"}, Texte{"", "2"}, Texte{"a", "2"}, Texte{"-1", "-1"}}) {
    SCOPED_TRACE(felder[0] + "/" + felder[1]);
    text25 = "alt";
    // Row 0 and row 4 lie outside 1 to 3, empty and "a" are no numbers, and -1 is below 1.
    EXPECT_FALSE(ZeilenLeeren(grid, felder[0], felder[1], "Z2520", "1", "2", 11, text25));
    EXPECT_EQ(text25, "alt");
    EXPECT_EQ(grid.TextMatrix(1, 4), "14");
  }
}

TEST_F(RawViewerTest, OpeningProposesTheLastReadTimeOnlyWhileBisHoldsNoDate) {
  ui::FlexGrid dateien;
  dateien.SetCols(12);
  dateien.SetRows(2);
  // Mid from the third character drops "Do", so the spaces around the date stay in the proposal.
  dateien.SetTextMatrix(1, 9, "Do  01.02.2024  12:00:00");
  std::string von = "x";
  std::string bis = "";
  ASSERT_TRUE(PeriodeVorschlagen(dateien, von, bis));
  EXPECT_EQ(bis, "  01.02.2024  12:00:00");
  EXPECT_EQ(von, bis);
  // 12:00 adds 12 × 3600 = 43200 s to T0.
  EXPECT_EQ(PeriodenGrenze(bis), T0 + 43200);
  bis = "02.02.2024";
  EXPECT_FALSE(PeriodeVorschlagen(dateien, von, bis));
  EXPECT_EQ(bis, "02.02.2024");
  // A text that is no date proposes nothing and leaves "bis" empty.
  dateien.SetTextMatrix(1, 9, "n.T.");
  bis = "";
  EXPECT_FALSE(PeriodeVorschlagen(dateien, von, bis));
  EXPECT_EQ(bis, "");
}

}  // namespace
}  // namespace orvo
