/*
 * Tests ZeileZerlegen's splitting with a table of lines and VorkommenZaehlen's counts, then drives
 * FlexGridAusTextDatei through a fixture that writes each file's bytes into a temporary start
 * folder and loads them by relative path. The fixture fills the grid with "alt" cells first and
 * resets the shared foundation state around each test, so each load must also clear the old cells
 * and LetzterFehler.
 */
#include "orvomaster/foundation/grid_delimited_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;
using Fields = std::vector<std::string>;

TEST(ZeileZerlegenTest, SplitsQuotedAndUnquotedFields) {
  struct Case {
    std::string line;
    std::string separator;
    Fields fields;  // from index 1
  };
  // A trailing separator adds no field, so "a;b;" and "a;b" split alike, while ";" and "" each
  // give one empty field.
  const Case cases[] = {
      {"a;b;", ";", {"a", "b"}},
      {"a;b", ";", {"a", "b"}},
      {"a;;b;", ";", {"a", "", "b"}},
      {";", ";", {""}},
      {"", ";", {""}},
      {"\"a;b\";c;", ";", {"a;b", "c"}},        // the separator inside quotes
      {"\"x\"\"y\";\"\";", ";", {"x\"y", ""}},  // doubled quotes, an empty quoted field
      {"5\" Rohr;\"8\"\" Rohr\";", ";", {"5\" Rohr", "8\" Rohr"}},  // a quote inside stays
      {"\"offen;bis zum Ende", ";", {"offen;bis zum Ende"}},        // never closed
      {"Zähler\t\"1\t2\"\t", "\t", {"Zähler", "1\t2"}},
      {"a::b::", "::", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // ZeileZerlegen returns the fields from index 1, so the expected vector starts with the empty
    // index 0.
    Fields expected{""};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(ZeileZerlegen(c.line, c.separator), expected);
  }
}

TEST(VorkommenZaehlenTest, CountsOverlappingHits) {
  // The search resumes one character after each hit, so "aa" is found at 0 and at 1 in "aaa".
  EXPECT_EQ(VorkommenZaehlen("aaa", "aa"), 2);
  EXPECT_EQ(VorkommenZaehlen("a\"b\"c", "\""), 2);
  EXPECT_EQ(VorkommenZaehlen("abc", "x"), 0);
  EXPECT_EQ(VorkommenZaehlen("", "x"), 0);
  EXPECT_EQ(VorkommenZaehlen("abc", ""), 0);
}

// Delimited files in the start folder, loaded into a grid that held something else before.
class GridDelimitedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    FillGrid(grid_, {{"alt", "alt"}, {"alt", "alt"}});
  }
  void TearDown() override { ResetFoundationState(); }

  void Load(const std::string& bytes, bool captions, const std::string& separator,
            int16_t limit = -1) {
    start_.WriteFile("liste.csv", bytes);
    // A column count of -1 lets the first line set the columns; a limit of -1 is not above 0, so
    // no limit.
    FlexGridAusTextDatei(grid_, ".\\liste.csv", captions, separator, -1, limit);
  }

  platform::fs::TempFolder start_{/*enter=*/true};
  ui::FlexGrid grid_;
};

// The first line becomes row 1 under "Feld 1" and "Feld 2"; the three-field line then widens the
// grid to 3 columns.
TEST_F(GridDelimitedFileTest, WithoutCaptionLineRowZeroGetsFieldNames) {
  Load("a;b\r\n1;2;3\r\n", false, ";");
  EXPECT_EQ(GridCells(grid_),
            (GridTexts{{"Feld 1", "Feld 2", ""}, {"a", "b", ""}, {"1", "2", "3"}}));
  EXPECT_EQ(LetzterFehler, "");
}

TEST_F(GridDelimitedFileTest, WithCaptionLine) {
  Load("a;b\r\n1;2;3\r\n", true, ";");
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"a", "b", ""}, {"1", "2", "3"}}));
}

TEST_F(GridDelimitedFileTest, BlankLinesQuotesAndLineEnds) {
  // LF and CR alone end lines too; blank lines leave no rows; text is Windows-1252.
  Load("Nr;Name;\r\n\r\n   \r\n1;\"M\xFCller; Hans\";\n2;\"5\"\" Rohr\"\r3;x", true, ";");
  EXPECT_EQ(GridCells(grid_),
            (GridTexts{{"Nr", "Name"}, {"1", "Müller; Hans"}, {"2", "5\" Rohr"}, {"3", "x"}}));
}

TEST_F(GridDelimitedFileTest, ALongerLineWidensTheGridAndAShorterOneKeepsIt) {
  Load("a;b\r\n1;2;3;4\r\n5\r\n", true, ";");
  EXPECT_EQ(GridCells(grid_),
            (GridTexts{{"a", "b", "", ""}, {"1", "2", "3", "4"}, {"5", "", "", ""}}));
}

TEST_F(GridDelimitedFileTest, LineLimitCountsTheCaptionLine) {
  // With limit 2 the caption line and one data line are taken; Finish then cuts the doubled rows
  // back to 2.
  Load("a;b\r\n1;2\r\n3;4\r\n5;6\r\n", true, ";", 2);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"a", "b"}, {"1", "2"}}));
}

TEST_F(GridDelimitedFileTest, EmptySeparatorAddsEachLineAsARow) {
  // Blank lines are not skipped here: AddItem turns the empty line into an empty row.
  Load("eins\tzwei\r\n\r\ndrei\r\n", false, "");
  // Cols was 0, so it became 1 and the grid keeps only the first TAB part.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"eins"}, {""}, {"drei"}}));
}

TEST_F(GridDelimitedFileTest, MissingFileLeavesAnEmptyGridAndTheErrorText) {
  FlexGridAusTextDatei(grid_, ".\\fehlt.csv", true, ";", -1, -1);
  // The grid was emptied before the open failed, so none of the "alt" cells remain.
  EXPECT_EQ(grid_.Rows(), 0);
  EXPECT_EQ(grid_.Cols(), 0);
  EXPECT_FALSE(LetzterFehler.empty());

  // The next load clears the error text again.
  Load("a;b\r\n", true, ";");
  EXPECT_EQ(LetzterFehler, "");
}

}  // namespace
}  // namespace orvo
