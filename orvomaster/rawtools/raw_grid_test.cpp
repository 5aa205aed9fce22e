#include "orvomaster/rawtools/raw_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/rawtools/raw_grid_statements.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::FillGrid;

TEST(RawGridTest, PeriodStatementLeavesOutTheBoundsThatAreNotSet) {
  EXPECT_EQ(ZeitraumSql("[S0012]", 1000, 0, 0),
            "select * from [S0012] where   tm >= 1000 and dateinr = 0 Order by tm ");
  EXPECT_EQ(ZeitraumSql("[S0012]", 0, 2000, 3),
            "select * from [S0012] where  tm <= 2000 and dateinr = 3 Order by tm ");
  EXPECT_EQ(ZeitraumSql("[S0012]", 1000, 2000, 0),
            "select * from [S0012] where   tm >= 1000 AND tm <= 2000 and dateinr = 0 Order by tm ");
}

// A grid with the raw table's first columns; rows given as (NR, Tm, SatzNr).
void Raw(ui::FlexGrid& grid, const std::vector<std::vector<std::string>>& zeilen) {
  testing::GridTexts texte{{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001"}};
  for (const auto& z : zeilen) texte.push_back({z[0], "0", "", z[1], z[2], "1"});
  FillGrid(grid, texte);
  grid.SetFixedRows(1);
}

bool Blau(ui::FlexGrid& grid, int32_t row) {
  grid.SetRow(row);
  grid.SetCol(2);
  return grid.CellBackColor() == kFarbeLuecke;
}

TEST(RawGridTest, GapIsMarkedOnTheLastRowBeforeItInPaletteBlue) {
  const int32_t t = 1704067200;
  ui::FlexGrid grid;
  Raw(grid, {{"1", std::to_string(t), "100"},
             {"2", std::to_string(t + 900), "101"},
             {"3", std::to_string(t + 3600), "104"}});
  EXPECT_EQ(LueckenMarkieren(grid), 1);
  EXPECT_FALSE(Blau(grid, 1));
  EXPECT_TRUE(Blau(grid, 2));
  EXPECT_FALSE(Blau(grid, 3));
  EXPECT_EQ(kFarbeLuecke, 0xFF0000);  // RGB 0, 0, 255 as an OLE colour
}

TEST(RawGridTest, OnlyAJumpOfTwoRecordsOverAtLeast1350SecondsIsAGap) {
  struct Fall {
    const char* satz1;
    const char* tm1;
    int32_t luecken;
  };
  const Fall faelle[] = {
      {"101", "99000", 0},  // record number up by 1: never a gap
      {"102", "1349", 0},   // 1349 s
      {"102", "1350", 1},   // 1350 s
      {"", "5000", 0},      // empty SatzNr
      {"abc", "5000", 0},   // no number
      {"102", "", 0},       // empty Tm
  };
  for (const Fall& f : faelle) {
    ui::FlexGrid grid;
    Raw(grid, {{"1", "0", "100"}, {"2", f.tm1, f.satz1}, {"3", "99999", "200"}});
    // The second pair (row 2 to 3) must not count: give row 3 a number right after row 2.
    grid.SetTextMatrix(3, 4, f.satz1);
    EXPECT_EQ(LueckenMarkieren(grid), f.luecken) << f.satz1 << " " << f.tm1;
  }
}

TEST(RawGridTest, OneDataRowMarksNothing) {
  ui::FlexGrid grid;
  Raw(grid, {{"1", "0", "100"}});
  EXPECT_EQ(LueckenMarkieren(grid), 0);
}

TEST(RawGridTest, ProposalsTakeTheCellAboveAndTheRowBelow) {
  ui::FlexGrid grid;
  FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001"},
                  {"7", "0", "x", "1", "1", "12,5"},
                  {"8", "0", "x", "2", "2", "13"}});
  EXPECT_EQ(EinzelVorschlag(grid, "[S]", 2, 5), "update [S] SET E001=12.5\r\nWhere Nr = 8");
  // Row 1: the header above is no number.
  EXPECT_EQ(EinzelVorschlag(grid, "[S]", 1, 5), "update [S] SET E001=0\r\nWhere Nr = 7");
  // A text column proposes 0 too.
  EXPECT_EQ(EinzelVorschlag(grid, "[S]", 2, 2), "update [S] SET DT=0\r\nWhere Nr = 8");
  std::string sql = "vorher";
  ASSERT_TRUE(BereichVorschlag(grid, "[S]", 1, 5, sql));
  EXPECT_EQ(sql, "update [S]\r\nSet E001 = 12,5\r\nWhere Nr >= 8 And  Nr <= 8");
  // The last row has no row below: no proposal.
  sql = "vorher";
  EXPECT_FALSE(BereichVorschlag(grid, "[S]", 2, 5, sql));
  EXPECT_EQ(sql, "vorher");
}

TEST(RawGridTest, ChangeListStatementAndMark) {
  ui::FlexGrid liste;
  FillGrid(liste, {{"Nr", "Eing", "Wert", "Neu", "Zeile"}, {"123", "E004", "5", "6,25", "3"}});
  EXPECT_EQ(AenderungSql(liste, "[S]", 1), " update [S]\r\n set E004 = 6.25\r\n where Nr = 123");
  EXPECT_EQ(MarkeUmschalten("123"), "123*");
  EXPECT_EQ(MarkeUmschalten("123*"), "123");
  EXPECT_EQ(MarkeUmschalten("12*3"), "123");
}

}  // namespace
}  // namespace orvo
