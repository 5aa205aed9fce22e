#include "orvomaster/rawtools/raw_grid_time_jumps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

constexpr int32_t T = 1704067200;

// Rows (Tm, SatzNr) with NR 1, 2, ... and DT "d<NR>".
void Zeilen(ui::FlexGrid& grid, const std::vector<std::pair<int32_t, int32_t>>& zeilen) {
  testing::GridTexts texte{{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001"}};
  int nr = 0;
  for (const auto& [tm, satz] : zeilen) {
    ++nr;
    texte.push_back({std::to_string(nr), "0", "d" + std::to_string(nr), std::to_string(tm),
                     std::to_string(satz), "1"});
  }
  testing::FillGrid(grid, texte);
  grid.SetFixedRows(1);
}

std::vector<std::string> Spalte(const ui::FlexGrid& grid, int32_t col) {
  std::vector<std::string> texte;
  for (int32_t r = 1; r < grid.Rows(); ++r) texte.push_back(grid.TextMatrix(r, col));
  return texte;
}

TEST(TimeJumpTest, GapsAreCountedAndFilledWithOneRowFewerThanTheirQuarterHours) {
  struct Fall {
    int32_t schritt;
    int32_t zeilen;  // rows after the search
    int32_t t;
  };
  const Fall faelle[] = {{900, 2, 0},  {909, 2, 0},  {910, 2, 1},
                         {1000, 2, 1}, {1800, 3, 1}, {2700, 4, 1}};
  for (const Fall& f : faelle) {
    ui::FlexGrid grid;
    Zeilen(grid, {{T, 100}, {T + f.schritt, 101}});
    const ZeitspruengeErgebnis e = ZeitspruengeSuchen(grid);
    EXPECT_EQ(grid.Rows() - 1, f.zeilen) << f.schritt;
    EXPECT_EQ(e.uhrzeitFehler, f.t) << f.schritt;
    // A filled gap is no memory finding.
    EXPECT_EQ(e.speicher, 0) << f.schritt;
  }
  ui::FlexGrid grid;
  Zeilen(grid, {{T, 100}, {T + 2700, 101}});
  const ZeitspruengeErgebnis e = ZeitspruengeSuchen(grid);
  EXPECT_EQ(Spalte(grid, kSpalteTm),
            (std::vector<std::string>{std::to_string(T), std::to_string(T + 900),
                                      std::to_string(T + 1800), std::to_string(T + 2700)}));
  EXPECT_EQ(Spalte(grid, kSpalteSatzNr), (std::vector<std::string>{"100", "", "", "101"}));
  EXPECT_FALSE(grid.TextMatrix(2, kSpalteDT).empty());
  EXPECT_EQ(UhrzeitMeldung(e), "1 Uhrzeit Fehler gefunden\r\r");
  grid.SetRow(4);
  grid.SetCol(1);
  EXPECT_EQ(grid.CellBackColor(), kFarbeBefund);
}

TEST(TimeJumpTest, NoFindingSaysSo) {
  ui::FlexGrid grid;
  Zeilen(grid, {{T, 1}, {T + 900, 2}, {T + 1800, 3}});
  const ZeitspruengeErgebnis e = ZeitspruengeSuchen(grid);
  EXPECT_EQ(UhrzeitMeldung(e), "Keine Zeitsprünge gefunden ");
  EXPECT_EQ(e.speicher, 0);
}

TEST(TimeJumpTest, ClockErrorsJumpsAndRestartsGoToTheirLists) {
  ui::FlexGrid grid;
  // Row 2: clock back; row 3: record jump by 3; row 4 after a row with no time: no insert;
  // row 5: a restart (5000 then 1) across a 45-minute gap.
  Zeilen(grid, {{T, 10}, {T - 900, 11}, {0, 14}, {T + 9000, 5000}, {T + 9000 + 2700, 1}});
  const ZeitspruengeErgebnis e = ZeitspruengeSuchen(grid);
  EXPECT_EQ(e.listeA, "11  Zeile = 2  Nr = 2\r");
  // Pass 1: jumps at rows 3 and 4 (DT only); pass 2: the restart, once, after its two filled rows.
  EXPECT_EQ(e.listeB, "d3\rd4\rd5  Zeile = 7  Nr = 5\r");
  EXPECT_EQ(e.speicher, 3);
  // One clock error, the gap after the row without time (not filled) and the 45-minute gap.
  EXPECT_EQ(e.uhrzeitFehler, 3);
  EXPECT_EQ(grid.Rows(), 8);
  EXPECT_EQ(e.ersterBefund, 3);
  EXPECT_EQ(SpeicherMeldung(e).rfind("3 Speicherplatz Überlauf oder Neuanfang gefunden\r\rd3\r", 0),
            0u);
}

}  // namespace
}  // namespace orvo
