/*
 * Exercises the plausibility checks on small grids. Fuellen writes one value column and the NR
 * column and leaves the other cells empty. Liste reads the correction list back as joined texts,
 * and Farbe reads a cell's back colour. Table-driven cases give the values and the expected list,
 * message, first flagged row and colour; each case builds fresh grids, so no colour or list row
 * carries over.
 */
#include "orvomaster/rawtools/plausibility_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Texte = std::vector<std::string>;

// A raw-row table whose column `spalte` holds `werte` in rows 1 on (NR 100, 101, ...), with
// `spalten` columns in all.
void Fuellen(ui::FlexGrid& grid, const Texte& werte, int32_t spalte = 5, int32_t spalten = 8) {
  // The headers read E001 from column 5 on and K plus the number to the left of it; row r gets NR
  // 99 + r, so the first data row is 100.
  grid.SetCols(spalten);
  grid.SetRows(static_cast<int32_t>(werte.size()) + 1);
  for (int32_t c = 0; c < spalten; ++c) {
    grid.SetTextMatrix(0, c, c >= 5 ? "E00" + std::to_string(c - 4) : "K" + std::to_string(c));
  }
  for (size_t i = 0; i < werte.size(); ++i) {
    const int32_t r = static_cast<int32_t>(i) + 1;
    grid.SetTextMatrix(r, 0, std::to_string(99 + r));
    grid.SetTextMatrix(r, spalte, werte[i]);
  }
}

// The correction list's rows as "Nr|Eing|Wert|Neu|Zeile".
Texte Liste(const ui::FlexGrid& liste) {
  Texte zeilen;
  for (int32_t r = 1; r < liste.Rows(); ++r) {
    std::string z;
    // The cells are joined with "|", so an empty Zeile still ends the text with a bar, as in
    // "101|E001|90|100|".
    for (int32_t c = 0; c < 5; ++c) z += (c ? "|" : "") + liste.TextMatrix(r, c);
    zeilen.push_back(z);
  }
  return zeilen;
}

int32_t Farbe(ui::FlexGrid& grid, int32_t row, int32_t col) {
  // The current cell is moved first, since CellBackColor reads the current one.
  grid.SetRow(row);
  grid.SetCol(col);
  return grid.CellBackColor();
}

TEST(PlausibilityChecksTest, TheColumnFieldsAndTheStationRule) {
  int32_t erste = 0, letzte = 0;
  // The leading blank is skipped and reading stops at "a", giving 2.5; "3.5" rounds to 4.
  PruefSpalten("2519", " 2.5abc", "3.5", erste, letzte);
  EXPECT_EQ(erste, 2);  // halves to the even number
  EXPECT_EQ(letzte, 4);
  PruefSpalten("2520", "1", "2", erste, letzte);
  EXPECT_EQ(erste, 14);
  EXPECT_EQ(letzte, 38);
  // "25200" is not exactly "2520", so the fields count, and "x" without digits gives 0.
  PruefSpalten("25200", "x", "20", erste, letzte);
  EXPECT_EQ(erste, 0);
  EXPECT_EQ(letzte, 20);
}

TEST(PlausibilityChecksTest, SpikeCheckFlagsOneValueAboveOrderedNeighbours) {
  struct Fall {
    Texte werte;
    Texte liste;
    bool rot;
  };
  // Only the middle rows can be flagged, so the colour is read at row 2, the first row examined.
  const Fall faelle[] = {
      {{"10", "50", "20"}, {"101|E001|50|10|2"}, true},
      {{"10", "50", "5"}, {}, false},  // prev <= next fails
      {{"0", "50", "20"}, {}, true},   // red, but not listed without a positive predecessor
      {{"1", "2", "3", "4"}, {}, false},
      {{"1,5", "7,25", "2"}, {"101|E001|7,25|1,5|2"}, true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.werte[1]);
    ui::FlexGrid grid;
    ui::FlexGrid liste;
    Fuellen(grid, fall.werte);
    // Column 5 only: the message counts every data row and one error for each listed row.
    const std::string meldung = SpitzenPruefen(grid, liste, 5, 5);
    EXPECT_EQ(Liste(liste), fall.liste);
    EXPECT_EQ(meldung, std::to_string(fall.werte.size()) + " Zeilen geprüft Fehler : " +
                           std::to_string(fall.liste.size()) + "\r\n");
    EXPECT_EQ(Farbe(grid, 2, 5), fall.rot ? kFarbeRot : kFarbeWeiss);
  }
}

TEST(PlausibilityChecksTest, TheHeaderCellOfE020ExaminesGridColumn20) {
  ui::FlexGrid grid;
  ui::FlexGrid liste;
  // The values sit in grid column 20 of 22, which Eingang turns into E016.
  Fuellen(grid, {"10", "50", "20"}, 20, 22);
  SpitzenPruefen(grid, liste, 20, 20);
  EXPECT_EQ(Liste(liste), (Texte{"101|E016|50|10|2"}));
  // Columns beyond the grid are passed over.
  EXPECT_EQ(SpitzenPruefen(grid, liste, 20, 400), "3 Zeilen geprüft Fehler : 1\r\n");
  // No column from 30 to 40 exists, so the list is emptied to its headers and nothing is counted.
  EXPECT_EQ(SpitzenPruefen(grid, liste, 30, 40), "3 Zeilen geprüft Fehler : 0\r\n");
  EXPECT_EQ(Liste(liste), Texte{});
  EXPECT_EQ(liste.TextMatrix(0, 4), "Zeile");
}

TEST(PlausibilityChecksTest, BackwardsCheckListsSingleDipsAndDropsBelowTheLastValue) {
  struct Fall {
    Texte werte;
    Texte liste;
    int32_t fehler;
    int32_t ersteZeile;
    std::string bericht;
  };
  // 100, 90, 110 is a single dip, proposed with the 100 above. In 100, 110, 105 the drop is at the
  // last row, which counts as a dip. 1, 2, 3 never drops, so ersteZeile goes from -1 back to 0.
  const Fall faelle[] = {
      {{"100", "90", "110"}, {"101|E001|90|100|"}, 1, 2, "Nr = 101 Zeile = 2 Eing = 1\r\n"},
      {{"100", "90", "95", "120"}, {"101|E001|90|120|"}, 1, 2, "Nr = 101 Zeile = 2 Eing = 1\r\n"},
      {{"100", "90", "80", "80"},
       {},
       2,
       2,
       "Nr = 101 Zeile = 2 Eing = 1\r\nNr = 102 Zeile = 3 Eing = 1\r\n"},
      {{"100", "110", "105"}, {"102|E001|105|110|"}, 1, 3, "Nr = 102 Zeile = 3 Eing = 1\r\n"},
      {{"1", "2", "3"}, {}, 0, 0, ""},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.werte[1] + "/" + fall.werte[2]);
    ui::FlexGrid grid;
    ui::FlexGrid liste;
    // Fifteen columns, so that column 14 exists; its row-1 cell gives the 77 in the statement
    // text.
    Fuellen(grid, fall.werte, 5, 15);
    grid.SetTextMatrix(1, 14, "77");
    int32_t ersteZeile = -1;
    const std::string meldung = RueckgaengePruefen(grid, liste, 5, 5, ersteZeile);
    EXPECT_EQ(Liste(liste), fall.liste);
    // The last data row's NR, 99 + letzte, closes the statement's range.
    const int32_t letzte = static_cast<int32_t>(fall.werte.size());
    EXPECT_EQ(meldung, std::to_string(letzte) +
                           " Zeilen geprüft Fehler : " + std::to_string(fall.fehler) +
                           "\r\nselect E010 from Z2520 where Nr < " + std::to_string(99 + letzte) +
                           " AND nr > 100 AND DateiNr = 0 AND E010 < 77" + fall.bericht);
    EXPECT_EQ(ersteZeile, fall.ersteZeile);
    if (fall.fehler) {
      EXPECT_EQ(Farbe(grid, fall.ersteZeile, 5), kFarbeRot);
    }
  }
}

TEST(PlausibilityChecksTest, BackwardsReportOfAGridWithoutDataOrColumn14HasEmptyCells) {
  ui::FlexGrid grid;
  ui::FlexGrid liste;
  // There is only the header row and no column 14 among six columns, so every cell in the
  // statement is empty.
  Fuellen(grid, {}, 5, 6);
  int32_t ersteZeile = 0;
  EXPECT_EQ(RueckgaengePruefen(grid, liste, 5, 5, ersteZeile),
            "0 Zeilen geprüft Fehler : 0\r\nselect E010 from Z2520 where Nr <  AND nr >  AND "
            "DateiNr = 0 AND E010 < ");
}

TEST(PlausibilityChecksTest, InterpolationFillsClosedRunsStepByStep) {
  ui::FlexGrid grid;
  ui::FlexGrid liste;
  // Rows 2 and 3 are a run of zeros after 100, closed by 130, giving a step of 30 / 3 = 10.
  Fuellen(grid, {"100", "0", "0", "130", "131"});
  int pumpen = 0;
  const std::string meldung = NullWerteInterpolieren(grid, liste, 5, 5, [&] { ++pumpen; });
  EXPECT_EQ(meldung, "5 Zeilen geprüft Fehler : 2\r\n");
  EXPECT_EQ(Liste(liste), (Texte{"101|E001|0|110|", "102|E001|0|120|"}));
  EXPECT_EQ(grid.TextMatrix(2, 5), "110");
  EXPECT_EQ(grid.TextMatrix(3, 5), "120");
  EXPECT_EQ(grid.TextMatrix(4, 5), "130");
  EXPECT_EQ(Farbe(grid, 2, 5), kFarbeGruen);
  // Column 1 of a changed row is red from the whole-row colouring, while the changed cell itself
  // is green.
  EXPECT_EQ(Farbe(grid, 2, 1), kFarbeRot);
  // Rows 2 to 5 are examined, with one call each.
  EXPECT_EQ(pumpen, 4);

  // Two runs, each divided by its own row steps; a run open at the last row stays; the
  // marked columns may be given right to left.
  Fuellen(grid, {"100", "0", "106", "0", "0", "0", "130", "5", "0"}, 6);
  NullWerteInterpolieren(grid, liste, 7, 6, {});
  Texte spalte;
  for (int32_t r = 1; r < grid.Rows(); ++r) spalte.push_back(grid.TextMatrix(r, 6));
  // The second run measures 30 from 100, not from 106; 30 / 4 truncates to 7, so the steps end at
  // 127, below 130. The run 5, 0 is still open at the last row.
  EXPECT_EQ(spalte, (Texte{"100", "103", "106", "113", "120", "127", "130", "5", "0"}));
  // One value comes from the first run and three from the second.
  EXPECT_EQ(Liste(liste).size(), 4u);
}

}  // namespace
}  // namespace orvo
