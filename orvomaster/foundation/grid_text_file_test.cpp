/*
 * Tests the grid text round trip. A grid is filled, written with FlexGridInDatei or
 * FlexGridAlsText, read back with FlexGridAusDatei or FlexGridAusText, and compared through
 * StoredState, which gathers just what the format keeps. Each test runs in a temporary start
 * folder, with the foundation state reset before and after, so DBPath, MandantNr and LetzterFehler
 * start fresh. Further tests pin the exact file layout, the refusal of separator characters, the
 * Mandant field shift and the selection each writer leaves behind.
 */
#include "orvomaster/foundation/grid_text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;

// What a grid text file stores of a grid.
struct StoredState {
  int32_t rows, cols, fixed_rows, fixed_cols;
  GridTexts cells;
  // One colour per column, read from row 0, matching the format's colour fields; alignments
  // likewise hold one entry per column.
  std::vector<int32_t> row0_colours;
  std::vector<int16_t> alignments;
  // The defaulted equality compares every field, so a test can compare whole states in one line.
  bool operator==(const StoredState&) const = default;
};

StoredState StateOf(ui::FlexGrid& grid) {
  // The aggregate follows the field order rows, cols, fixed_rows, fixed_cols; both vectors start
  // empty and are filled below.
  StoredState s{grid.Rows(), grid.Cols(), grid.FixedRows(), grid.FixedCols(), GridCells(grid),
                {},          {}};
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    // CellBackColor reads the current cell, so row and column are set before each read; StateOf
    // therefore moves the grid's current cell.
    grid.SetRow(0);
    grid.SetCol(c);
    s.row0_colours.push_back(grid.CellBackColor());
    s.alignments.push_back(grid.ColAlignment(c));
  }
  return s;
}

// The colour of column 0 in every row.
std::vector<int32_t> RowColours(ui::FlexGrid& grid) {
  std::vector<int32_t> colours;
  // Column 0 of each row is the part only the row-colour list carries.
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    grid.SetRow(r);
    grid.SetCol(0);
    colours.push_back(grid.CellBackColor());
  }
  return colours;
}

// The start folder holds the Mandant's database folder DB001.
class GridTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset runs before and after each test, so DBPath, MandantNr and LetzterFehler set by one
    // test never reach the next.
    ResetFoundationState();
    // A relative path, so files land inside start_ under DB001.
    DBPath = ".\\DB001\\";
    // Writing a placeholder creates the DB001 folder; a write into a missing folder fails, as the
    // missing-folder test shows.
    start_.WriteFile("DB001/.keep", "");
  }
  void TearDown() override { ResetFoundationState(); }

  // The database manager's settings grid: a header row, four database rows, eight columns.
  void FillSettings(ui::FlexGrid& grid) {
    // The separator test puts its characters into row 2, column 3 ("Geheim!42"), a password cell.
    FillGrid(grid,
             {{"Nr", "Typ", "User", "Passwort", "Server", "Port", "Datenbank", "Treiber"},
              {"0", "1", "", "", "C:\\Daten\\DB001\\", "", "basis.mdb", ""},
              {"1", "5", "orvo", "Geheim!42", "localhost", "3306", "zählerstände",
               "MySQL ODBC 5.1 Driver"},
              {"2", "1", "", "", "", "", "rohdaten.mdb", ""},
              {"3", "5", "portal", "x y", "10.0.0.7", "3306", "portal", "MySQL ODBC 5.1 Driver"}});
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetRow(0);
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      grid.SetCol(c);
      // Each column gets its own colour, so a colour field read from the wrong position shows up
      // in the comparison.
      grid.SetCellBackColor(0x00C0FFC0 + c);
      // With eight columns, c % 10 gives the alignments 0 to 7, all different.
      grid.SetColAlignment(c, static_cast<int16_t>(c % 10));
    }
  }

  // The temporary folder the tests run in; relative paths such as ".\\DB001\\" resolve inside it.
  platform::fs::TempFolder start_{/*enter=*/true};
  ui::FlexGrid grid_;
};

TEST_F(GridTextFileTest, SettingsGridSavedAndLoadedBackIsTheSameGrid) {
  FillSettings(grid_);
  const StoredState saved = StateOf(grid_);
  ASSERT_TRUE(FlexGridInDatei(grid_, DBPath + "DBEinstellungen.cfg"));

  const std::string file = start_.ReadFile("DB001/DBEinstellungen.cfg");
  // The leading ";", then Cols 8, Rows 5, FixedCols 1, FixedRows 1, then the first cells of the
  // cell block.
  EXPECT_EQ(file.rfind(";8;5;1;1;Nr\tTyp\t", 0), 0u);
  // Print ends the line with CR LF.
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_NE(file.find("z\xE4hlerst\xE4nde"), std::string::npos);  // Windows-1252

  ui::FlexGrid loaded;
  // The target starts as a different one-row, three-column grid, so the comparison shows that
  // loading replaces counts and cells.
  FillGrid(loaded, {{"alt", "alt", "alt"}});
  FlexGridAusDatei(loaded, DBPath + "DBEinstellungen.cfg");
  EXPECT_EQ(StateOf(loaded), saved);
}

TEST_F(GridTextFileTest, FileLayoutOfASmallGrid) {
  FillGrid(grid_, {{"", "A"}, {"1", "x"}, {"2", "y"}});
  grid_.SetFixedRows(1);
  grid_.SetFixedCols(1);
  grid_.SetRow(0);
  grid_.SetCol(1);
  grid_.SetCellBackColor(255);
  grid_.SetColAlignment(0, 4);
  ASSERT_TRUE(FlexGridInDatei(grid_, ".\\grid.txt"));
  // Traced: Cols 2, Rows 3, FixedCols 1, FixedRows 1; the cell block "\tA\r1\tx\r2\ty"; the row-0
  // colours 0 and 255; the alignments 4 and 9 (column 1 keeps the grid's own); then CR LF.
  EXPECT_EQ(start_.ReadFile("grid.txt"), ";2;3;1;1;\tA\r1\tx\r2\ty;0;255;4;9;\r\n");
  // Afterwards no block is selected and the current cell is the last of row 0.
  EXPECT_EQ(grid_.Row(), 0);
  EXPECT_EQ(grid_.Col(), 1);
  EXPECT_EQ(grid_.RowSel(), 0);
  EXPECT_EQ(grid_.ColSel(), 1);
}

TEST_F(GridTextFileTest, CellsHoldingTheFormatsSeparatorsAreRefused) {
  // The old content proves that a refused grid leaves the file untouched.
  start_.WriteFile("DB001/DBEinstellungen.cfg", "alt\r\n");
  // Every separator alone, plus the CR LF pair.
  for (const std::string bad : {";", "|", "\t", "\r", "\n", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(bad));
    FillSettings(grid_);
    grid_.SetTextMatrix(2, 3, "Geh" + bad + "eim");
    // Cleared, so the checks below see only this round's message.
    LetzterFehler.clear();
    EXPECT_FALSE(FlexGridInDatei(grid_, DBPath + "DBEinstellungen.cfg"));
    EXPECT_NE(LetzterFehler.find("Zeile 2, Spalte 3"), std::string::npos) << LetzterFehler;
    EXPECT_EQ(LetzterFehler.find("Geh"), std::string::npos);  // passwords are not shown
    EXPECT_EQ(start_.ReadFile("DB001/DBEinstellungen.cfg"), "alt\r\n");
    // FlexGridAlsText raises directly, while FlexGridInDatei turns the same error into false.
    EXPECT_THROW(FlexGridAlsText(grid_, false), vb::VbError);
  }
}

TEST_F(GridTextFileTest, AFolderThatIsNotThereFailsWithTheErrorText) {
  FillSettings(grid_);
  EXPECT_FALSE(FlexGridInDatei(grid_, ".\\Fehlt\\DBEinstellungen.cfg"));
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_THROW(FlexGridAusDatei(grid_, ".\\Fehlt\\DBEinstellungen.cfg"), vb::VbError);
}

TEST_F(GridTextFileTest, AlsTextAndAusTextWithAndWithoutTheLeadingSemicolon) {
  FillSettings(grid_);
  const StoredState saved = StateOf(grid_);
  const std::string text = FlexGridAlsText(grid_, false);
  EXPECT_EQ(text.rfind("8;5;1;1;", 0), 0u);

  ui::FlexGrid plain;
  // Without the leading ";" the offset is -1, so field 0 is read as Cols.
  FlexGridAusText(plain, text);
  EXPECT_EQ(StateOf(plain), saved);
  ui::FlexGrid led;
  FlexGridAusText(led, ";" + text);
  EXPECT_EQ(StateOf(led), saved);

  // For the Mandanten 1100 and 1400 the fields are read one position further on.
  MandantNr = "1100";
  ui::FlexGrid shifted;
  FlexGridAusText(shifted, text);
  EXPECT_EQ(shifted.Cols(), 5);
  EXPECT_EQ(shifted.Rows(), 1);
}

TEST_F(GridTextFileTest, AusTextRestoresWhatTheGridAccepts) {
  FillGrid(grid_, {{"", ""}, {"", ""}});
  grid_.SetFixedRows(1);
  grid_.SetColAlignment(0, 7);
  // FixedRows 3 is not below Rows 3; an empty alignment keeps the column's own, an empty
  // colour is 0.
  FlexGridAusText(grid_, ";2;3;0;3;a\tb\rc\td\re\tf;;255;;4;\r\n");
  // With offset 0: fields 1 to 4 are 2, 3, 0, 3; field 5 is the block; fields 6 and 7 are the
  // colours "" and 255; fields 8 and 9 are the alignments "" and 4.
  EXPECT_EQ(grid_.FixedRows(), 1);
  EXPECT_EQ(grid_.FixedCols(), 0);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"a", "b"}, {"c", "d"}, {"e", "f"}}));
  EXPECT_EQ(grid_.ColAlignment(0), 7);
  EXPECT_EQ(grid_.ColAlignment(1), 4);
  grid_.SetRow(0);
  grid_.SetCol(1);
  EXPECT_EQ(grid_.CellBackColor(), 255);

  // A damaged text restores as much as it can and never fails.
  FlexGridAusText(grid_, "kaputt");
  FlexGridAusText(grid_, "");
  // Every missing field reads as 0, so the Rows step leaves no rows.
  EXPECT_EQ(grid_.Rows(), 0);
}

TEST_F(GridTextFileTest, RowColourListRoundTrip) {
  FillGrid(grid_, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  for (int32_t r = 0; r < 3; ++r) {
    grid_.SetRow(r);
    grid_.SetCol(0);
    grid_.SetCellBackColor(100 + r);
  }
  const std::string text = FlexGridAlsText(grid_, true);
  // Each row's colour is ended by ";", and the list is closed by a second "|".
  EXPECT_EQ(text.substr(text.find('|')), "|100;101;102;|");
  // With the list, the writer ends on the last row, column 0.
  EXPECT_EQ(grid_.Row(), 2);
  EXPECT_EQ(grid_.Col(), 0);

  ui::FlexGrid loaded;
  // The text has no leading ";", so the offset is -1; the row-colour list is found by "|"
  // regardless.
  FlexGridAusText(loaded, text);
  EXPECT_EQ(RowColours(loaded), (std::vector<int32_t>{100, 101, 102}));
  EXPECT_EQ(GridCells(loaded), GridCells(grid_));

  ui::FlexGrid empty;
  empty.SetRows(0);
  // The cell-block steps are skipped on error, but FlexGridAlsText's own SetRow(0) fails on a grid
  // without rows.
  EXPECT_THROW(FlexGridAlsText(empty, false), vb::VbError);
}

TEST_F(GridTextFileTest, BereichAlsTextJoinsCellsWithTheSeparator) {
  FillGrid(grid_, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
  // Start at column 1, row 1; end row 0 means the last row; each TAB becomes ";".
  EXPECT_EQ(FlexGridBereichAlsText(grid_, ";", 1, 1, 0), "e;f\rh;i");
  EXPECT_EQ(grid_.Row(), 0);
  EXPECT_EQ(grid_.Col(), 0);
  EXPECT_EQ(grid_.RowSel(), 0);
  EXPECT_EQ(grid_.ColSel(), 0);
  // End row 1 stops after the second row, and the empty separator keeps the TABs.
  EXPECT_EQ(FlexGridBereichAlsText(grid_, "", 0, 0, 1), "a\tb\tc\rd\te\tf");

  ui::FlexGrid no_rows;
  no_rows.SetRows(0);
  // Every step fails and is skipped, so the block stays empty.
  EXPECT_EQ(FlexGridBereichAlsText(no_rows, ";", 0, 0, 0), "");
}

}  // namespace
}  // namespace orvo
