/*
 * Runs FlexGridV2 against a test basis database whose table Messung holds two records, one with
 * Null text and Null number fields. It checks the grid cells, the column formats handed back, the
 * grid's visibility and selected row, and the message boxes raised.
 */
#include "orvomaster/database/flex_grid_v2.h"

#include <gtest/gtest.h>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using platform::vb::Variant;
using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;

// A basis database with table Messung (a Long, a text of size 50, an Integer and a Double),
// and the message boxes counted.
class FlexGridV2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tab inside 'Halle\tOst' shows that each cell's text is set on its own and not split into
    // columns. The second record's Nulls show up as empty cells.
    folder_.Execute({"CREATE TABLE Messung (Nr LONG, Ort TEXT(50), Anz SHORT, Wert DOUBLE)",
                     "INSERT INTO Messung VALUES (1, 'Halle\tOst', 3, 1234.5)",
                     "INSERT INTO Messung VALUES (2, Null, Null, 0.25)"});
    // The grid starts with old contents, so the failing-query test can show that they stay.
    FillGrid(grid_, {{"alt"}, {"alte Zeile"}});
    grid_.SetFixedRows(1);
    grid_.show();
    // Each prompt is recorded and answered with OK, so no dialog waits for an operator.
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      prompts_.push_back(prompt);
      return ui::vbOK;
    });
  }
  // Removes the answerer so that later tests see the default message box again.
  void TearDown() override { ui::SetMsgBoxAnswerer(nullptr); }

  DaoBasisFolder folder_;
  ui::FlexGrid grid_;
  std::vector<std::string> prompts_;
  std::vector<Variant> formats_;
};

TEST_F(FlexGridV2Test, ColumnFormatsFollowTheFieldTypes) {
  std::string sql = "SELECT * FROM Messung ORDER BY Nr";
  FlexGridV2(sql, grid_, "", formats_, true);
  // Column 0 (Long) has no format, because the type fallback starts at column 1. Anz and Wert use
  // "###,##0.00", and the expected texts show "," as the decimal separator and "." for thousands.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Nr", "Ort", "Anz", "Wert"},
                                         {"1", "Halle\tOst", "3,00", "1.234,50"},
                                         {"2", "", "", "0,25"}}));
  // Four fields give five entries (0 to 4). Entry 0 stays empty because Nr is a Long.
  ASSERT_EQ(formats_.size(), 5u);
  EXPECT_EQ(formats_[0], Variant());
  EXPECT_EQ(formats_[1], Variant(std::string(50, '&')));
  EXPECT_EQ(formats_[2], Variant("###,##0.00"));
  EXPECT_EQ(formats_[3], Variant("###,##0.00"));
  EXPECT_FALSE(grid_.isHidden());
  EXPECT_EQ(grid_.Row(), 1);
  EXPECT_TRUE(prompts_.empty());

  // A pattern of the caller's wins, column 0 included.
  FlexGridV2(sql, grid_, "000;;0", formats_, true);
  // In "000;;0", field 0 "000" turns 1 into "001", field 1 is empty and falls back to the text
  // pattern, and field 2 "0" turns 3 into "3".
  EXPECT_EQ(grid_.TextMatrix(1, 0), "001");
  EXPECT_EQ(grid_.TextMatrix(1, 2), "3");
}

TEST_F(FlexGridV2Test, NoRecordsLeavesHeaderAndOneEmptyRow) {
  std::string sql = "SELECT Nr, Ort FROM Messung WHERE Nr > 5";
  FlexGridV2(sql, grid_, "", formats_, true);
  // With `neu` the grid is cut to the header and one row before the record count is checked, so
  // that empty row is all that is left.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Nr", "Ort"}, {"", ""}}));
  EXPECT_FALSE(grid_.isHidden());
}

TEST_F(FlexGridV2Test, QueryThatCannotBeOpenedShowsOneMessage) {
  std::string sql = "SELECT * FROM Fehlt";
  FlexGridV2(sql, grid_, "", formats_, true);
  // Opening fails before the grid is cleared, so the old cells stay and only one message is shown.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"alt"}, {"alte Zeile"}}));
  ASSERT_EQ(prompts_.size(), 1u);
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(prompts_[0], "Interner Fehler in Sub FlexGridV2 : \r" + LetzterFehler +
                             "\rBitte senden Sie uns eine Fehlermeldung.");
}

}  // namespace
}  // namespace orvo
