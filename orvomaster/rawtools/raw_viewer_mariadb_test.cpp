// The deleting and updating statements of the raw-data viewer and its corrections on the
// private MariaDB server (engine 5), the session in a time zone other than UTC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/mandant_mariadb.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/raw_corrections.h"
#include "orvomaster/rawtools/raw_viewer.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Texte = std::vector<std::string>;

constexpr int32_t T0 = 1706745600;  // 01.02.2024 00:00

// Z2520 (47 inputs, the server's layout) with memory files 0 and 1 at T0 - 900, T0 and
// T0 + 900, every E value 2, and MinMaxTm rows of Z2520 and Z2519.
class RawViewerMariaDbTest : public MandantMariaDbTest {
 protected:
  void SetUp() override {
    MandantMariaDbTest::SetUp();
    // When the base setup skipped or failed, the rest of the setup is not run.
    if (IsSkipped() || HasFatalFailure()) return;
    RohdatenOeffnen("+05:00");
    testing::CreateRawTable("Z2520", 47, true);
    // Each file gets SatzNr 1 to 3 at T0 - 900, T0 and T0 + 900, so NR order lists file 0's three
    // rows before file 1's.
    for (int32_t datei : {0, 1}) {
      for (int32_t k = 0; k < 3; ++k) {
        rohdaten.Execute(
            "INSERT INTO Z2520 (TM, DateiNr, SatzNr, E008, E009, E010, E047, "
            "Databox_ID) VALUES (" +
            std::to_string(T0 + 900 * (k - 1)) + ", " + std::to_string(datei) + ", " +
            std::to_string(k + 1) + ", 2, 2, 2, 2, 0)");
      }
    }
    rohdaten.Execute("CREATE TABLE MinMaxTm (Tabelle VARCHAR(50), DateiNr INT, MaxTm INT)");
    // Both Z2520 rows must vanish with a period delete, while the Z2519 row shows that another
    // table is left alone.
    rohdaten.Execute(
        "INSERT INTO MinMaxTm VALUES ('Z2520', 0, 1), ('Z2520', 1, 1), "
        "('Z2519', 0, 1)");
  }
  static Texte Zeilen(const std::string& spalten) {
    return RawRows(rohdaten, "SELECT " + spalten + " FROM Z2520 ORDER BY NR");
  }
};

TEST_F(RawViewerMariaDbTest, PeriodDeleteOnTheServer) {
  EXPECT_FALSE(ZeitraumLoeschen(rohdaten, "Z2520", 0, 0, true, 0));
  // Deleting from T0 in file 0 removes SatzNr 2 and 3 of that file only, leaving "0|1" and the
  // three rows of file 1.
  ASSERT_TRUE(ZeitraumLoeschen(rohdaten, "Z2520", T0, 0, false, 0)) << LetzterFehler;
  EXPECT_EQ(Zeilen("DateiNr, SatzNr"), (Texte{"0|1", "1|1", "1|2", "1|3"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tabelle FROM MinMaxTm"), (Texte{"Z2519"}));
  rohdaten.Execute("DROP TABLE MinMaxTm");
  // With MinMaxTm gone, the second delete fails and the raw delete is undone, so all four rows
  // remain.
  EXPECT_FALSE(ZeitraumLoeschen(rohdaten, "Z2520", 0, T0 + 900, true, 0));
  EXPECT_EQ(Zeilen("DateiNr").size(), 4u);
}

TEST_F(RawViewerMariaDbTest, CorrectionsOnTheServer) {
  ui::FlexGrid liste;
  liste.SetCols(5);
  liste.SetRows(4);
  const Texte zeilen[] = {
      {"1", "E010", "2", "1234,5"}, {"2*", "E010", "2", "9"}, {"x", "E010", "2", "7"}};
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 4; ++c) liste.SetTextMatrix(r + 1, c, zeilen[r][c]);
  }
  // The "x" in the third row ends the run with -1. The expectations still require the first row's
  // new text to be stored and the row marked "2*" to be left at 2.
  EXPECT_EQ(AenderungenAusfuehren(rohdaten, "Z2520", liste, false, {}, {}), -1);
  EXPECT_EQ(LetzterFehler, "Nr ist keine Zahl : x");
  EXPECT_EQ(Zeilen("E010").at(0), "1234,5");
  EXPECT_EQ(Zeilen("E010").at(1), "2");

  // E008 and E009 of file 1 between T0 and T0 + 900 are multiplied by 0.5: 2 becomes 1 in the last
  // two rows, and E047 stays 2.
  ASSERT_TRUE(RohdatenMultiplizieren(rohdaten, "Z2520", 8, 9, 0.5, T0, T0 + 900, 1))
      << LetzterFehler;
  EXPECT_EQ(Zeilen("DateiNr, E008, E009, E047"),
            (Texte{"0|2|2|2", "0|2|2|2", "0|2|2|2", "1|2|2|2", "1|1|1|2", "1|1|1|2"}));

  rohdaten.Execute("UPDATE Z2520 SET E047 = 2147483647");
  ui::FlexGrid grid;
  grid.SetRows(2);
  // Only memory file 1 is affected: its three E047 values of 2147483647 become 0, while file 0
  // keeps them.
  ASSERT_TRUE(UeberlaufEntfernen(rohdaten, "Z2520", grid, 1, {}, {})) << LetzterFehler;
  EXPECT_EQ(Zeilen("E047"), (Texte{"2147483647", "2147483647", "2147483647", "0", "0", "0"}));
}

}  // namespace
}  // namespace orvo
