/*
 * Tests how column arrays are written to a text file and to a flex grid. Each inner vector of a
 * DatenArray or ZahlenArray is one column. The first element of each column lands in the first
 * line or row, and the columns of a line are joined with the given separator. Format strings hold
 * one entry per column, separated by ";", and numbers come out with a decimal comma. File tests
 * run in a Mandant start folder and check the bytes written, the files left behind and the log.
 */
#include "orvomaster/database/data_arrays.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/text/codepage.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using testing::GridCells;
using testing::GridTexts;

// The files of the start folder, apart from the Mandant's database folder.
std::vector<std::string> FileNames(const MandantStartFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    // Only regular files are collected, so subfolders such as the database folder never show up in
    // the comparisons below.
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  return names;
}

class DatenArrayInFileTest : public ::testing::Test {
 protected:
  // ReadFile, WriteFile and Log in the tests all refer to this folder of Mandant 005.
  MandantStartFolder start_{"005"};
  // Three columns, two rows: a header row and a data row with a Null cell.
  DatenArray daten_{{vb::Variant("Nr"), vb::Variant(1)},
                    {vb::Variant("Zähler"), vb::Variant::Null()},
                    {vb::Variant("Stand"), vb::Variant(12.5)}};
};

TEST_F(DatenArrayInFileTest, OneLinePerRowFormattedPerColumn) {
  // An empty format writes each value as it stands: a Null cell gives an empty field, and 12.5
  // gives "12,5". The ä of "Zähler" becomes one CP1252 byte.
  DatenArrayInFile(".\\export.csv", daten_, "", ";", false);
  EXPECT_EQ(start_.ReadFile("export.csv"), "Nr;Z\xE4hler;Stand\r\n1;;12,5\r\n");

  // Format "000;;0.00" gives column 0 three digits (1 becomes "001"), leaves column 1 unformatted
  // and gives column 2 two decimals (12.5 becomes "12,50").
  DatenArrayInFile(".\\export.csv", daten_, "000;;0.00", "\t", false);
  EXPECT_EQ(start_.ReadFile("export.csv"), "Nr\tZ\xE4hler\tStand\r\n001\t\t12,50\r\n");
  // After two full writes only the target file exists, so no temporary file is left over.
  EXPECT_EQ(FileNames(start_), std::vector<std::string>{"export.csv"});
}

TEST_F(DatenArrayInFileTest, AppendKeepsTheOldLines) {
  start_.WriteFile("export.csv", "alt\r\n");
  // With append set to true the new line follows the existing "alt" line. The call on the next
  // line uses false and replaces the whole file.
  DatenArrayInFile("export.csv", DatenArray{{vb::Variant(7)}}, "", ";", true);
  EXPECT_EQ(start_.ReadFile("export.csv"), "alt\r\n7\r\n");
  DatenArrayInFile("export.csv", DatenArray{{vb::Variant(8)}}, "", ";", false);
  EXPECT_EQ(start_.ReadFile("export.csv"), "8\r\n");
}

TEST_F(DatenArrayInFileTest, EmptyPathWritesAndLogsNothing) {
  // An empty path is a silent no-op: no file is created and no log line is written.
  DatenArrayInFile("", daten_, "", ";", false);
  EXPECT_EQ(FileNames(start_), std::vector<std::string>{});
  EXPECT_EQ(start_.Log(), "");
}

TEST_F(DatenArrayInFileTest, ManyRowsAreWrittenInChunksWithoutGaps) {
  // Two columns of 45000 rows each: 0 to 44999 and "x". This is enough rows to force more than one
  // chunk.
  DatenArray daten(2);
  for (int r = 0; r < 45000; ++r) daten[0].emplace_back(r);
  daten[1].assign(45000, vb::Variant("x"));
  DatenArrayInFile("gross.csv", daten, "", ";", false);
  const std::string bytes = start_.ReadFile("gross.csv");
  size_t lines = 0;
  for (size_t pos = bytes.find("\r\n"); pos != std::string::npos;
       pos = bytes.find("\r\n", pos + 2)) {
    ++lines;
  }
  // Counting CRLF pairs gives exactly one per row, so no header or extra line was added.
  EXPECT_EQ(lines, 45000u);
  // A doubled CRLF would mean an empty line where two chunks meet.
  EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos);
  // The last 9 bytes are "44999" (5), ";" (1), "x" (1) and CRLF (2).
  EXPECT_EQ(bytes.substr(bytes.size() - 9), "44999;x\r\n");
}

// A failure after the first chunk went out leaves the old file whole and no temporary file.
TEST_F(DatenArrayInFileTest, FailureKeepsTheOldFile) {
  start_.WriteFile("export.csv", "alt\r\n");
  // Column 0 has two rows but column 1 has only one, so writing fails partway through.
  DatenArray kurz{{vb::Variant(1), vb::Variant(2)}, {vb::Variant(3)}};  // column 1 too short
  for (bool anhaengen : {false, true}) {
    // Cleared first, so the check below proves that this very call set the error.
    LetzterFehler.clear();
    DatenArrayInFile("export.csv", kurz, "", ";", anhaengen);
    EXPECT_EQ(start_.ReadFile("export.csv"), "alt\r\n");
    EXPECT_FALSE(LetzterFehler.empty());
    EXPECT_EQ(FileNames(start_), std::vector<std::string>{"export.csv"});
  }
  // A failure is logged as: a tab, the operation name, the path, two spaces, the error text and
  // CRLF. The log is compared in CP1252, so the expected line is converted first.
  const std::string line = "\tFehlerDatenArrayInFile export.csv  " + LetzterFehler + "\r\n";
  EXPECT_NE(start_.Log().find(platform::text::Utf8ToCp1252(line)), std::string::npos);
}

TEST_F(DatenArrayInFileTest, MissingFolderIsLogged) {
  DatenArrayInFile(".\\Fehlt\\export.csv", daten_, "", ";", false);
  // A path through a folder that does not exist reports the standard path-not-found error text.
  EXPECT_EQ(LetzterFehler, vb::ErrorText(vb::kErrPathNotFound));
  EXPECT_NE(start_.Log().find("FehlerDatenArrayInFile .\\Fehlt\\export.csv  "), std::string::npos);
}

class DatenArrayInFlexGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The grid starts with 3 rows and 2 columns, with "Kopf" in the header and "alt" in row 1.
    // This shows which cells a call keeps and which it replaces.
    grid_.SetRows(3);
    grid_.SetCols(2);
    grid_.SetTextMatrix(0, 0, "Kopf");
    grid_.SetTextMatrix(1, 0, "alt");
  }
  platform::ui::FlexGrid grid_;
  // Two columns of three rows.
  ZahlenArray daten_{{1.0, 2.5, -3.0}, {10.0, 0.125, 7.0}};
};

TEST_F(DatenArrayInFlexGridTest, RowsReplacedWithRowNumberAndTwoDecimals) {
  DatenArrayInFlexGrid(grid_, daten_, "", false);
  // Rows below the header are replaced. Column 0 numbers the rows from 0, and each value gets two
  // decimals, so 0.125 rounds to "0,13". The grid also widens to three columns.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Kopf", "", ""},
                                         {"0", "1,00", "10,00"},
                                         {"1", "2,50", "0,13"},
                                         {"2", "-3,00", "7,00"}}));
  EXPECT_FALSE(grid_.isHidden());
}

TEST_F(DatenArrayInFlexGridTest, FormatsPerColumnAndAppend) {
  // Format "0;0.0" prints column 0 with no decimals and column 1 with one.
  DatenArrayInFlexGrid(grid_, ZahlenArray{{1.0}, {2.0}}, "0;0.0", false);
  DatenArrayInFlexGrid(grid_, ZahlenArray{{3.0}, {4.0}}, "0;0.0", true);
  // Row numbers restart at 0 with each call, so the appended row is also numbered "0". The earlier
  // "alt" row is gone after the first call replaced the rows.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Kopf", "", ""}, {"0", "1", "2,0"}, {"0", "3", "4,0"}}));
}

}  // namespace
}  // namespace orvo
