#include "orvomaster/foundation/grid_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/grid_delimited_file.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;

// Exports into the start folder; message boxes are recorded and answered OK.
class GridExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      messages_.push_back(prompt);
      return ui::vbOK;
    });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer(nullptr);
    ResetFoundationState();
  }

  // The FTP export's call: ";" and every row from row 0 into a new file, lines kept whole.
  std::string ExportLikeFtp(const std::string& name = "export.csv") {
    std::string separator = ";";
    std::string status;
    FlexGridInTextDatei(grid_, ".\\" + name, separator, "", false, 0, false, -1, status, true);
    return start_.ReadFile(name);
  }

  platform::fs::TempFolder start_{/*enter=*/true};
  ui::FlexGrid grid_;
  std::vector<std::string> messages_;
};

TEST_F(GridExportTest, CellsHoldingTheSeparatorAreQuoted) {
  FillGrid(grid_, {{"Nr", "Name"}, {"1", "A;B"}, {"2", "\"Zitat\" mit; Trenner"}, {"3", "\"x"}});
  EXPECT_EQ(ExportLikeFtp(),
            "Nr;Name;\r\n"
            "1;\"A;B\";\r\n"
            "2;\"\"\"Zitat\"\" mit; Trenner\";\r\n"
            "3;\"\"\"x\";\r\n");
  EXPECT_EQ(LetzterFehler, "");
  EXPECT_TRUE(messages_.empty());

  // The loader reads every cell back as it was.
  ui::FlexGrid loaded;
  FlexGridAusTextDatei(loaded, ".\\export.csv", true, ";", -1, -1);
  EXPECT_EQ(GridCells(loaded), GridCells(grid_));
}

TEST_F(GridExportTest, HiddenColumnsAndLineBreaks) {
  FillGrid(grid_, {{"Nr", "Intern", "Text"},
                   {"1", "geheim", "Zeile eins\r\nZeile zwei"},
                   {"2", "", "Tab\there"}});
  grid_.SetColWidth(1, 0);
  EXPECT_EQ(ExportLikeFtp(), "Nr;Text;\r\n1;Zeile eins Zeile zwei;\r\n2;Tab here;\r\n");

  // All columns, no line-break option: the hidden column goes out and the break stays.
  std::string separator = ";";
  std::string status;
  FlexGridInTextDatei(grid_, ".\\alle.csv", separator, "", true, 1, false, -1, status, false);
  EXPECT_EQ(start_.ReadFile("alle.csv"), "1;geheim;Zeile eins\r\nZeile zwei;\r\n2;;Tab\there;\r\n");
}

TEST_F(GridExportTest, MarkedRowsOnlyLoseTheirMark) {
  // The label printing's call: TAB, mark column 0, appending from row 1.
  FillGrid(grid_, {{"Nr", "Name"}, {"*1", "Pumpe"}, {"2", "Kessel"}, {"**3", "Zähler"}});
  start_.WriteFile("etiketten.txt", "Nr\tName\t\r\n");
  std::string separator;  // empty: TAB, written back
  std::string status;
  FlexGridInTextDatei(grid_, ".\\etiketten.txt", separator, "", false, 1, true, 0, status, true);
  EXPECT_EQ(separator, "\t");
  EXPECT_EQ(start_.ReadFile("etiketten.txt"), "Nr\tName\t\r\n1\tPumpe\t\r\n3\tZ\xE4hler\t\r\n");
  EXPECT_EQ(GridCells(grid_),
            (GridTexts{{"Nr", "Name"}, {"1", "Pumpe"}, {"2", "Kessel"}, {"3", "Zähler"}}));

  // Row 0 goes out whether it is marked or not.
  FillGrid(grid_, {{"Nr"}, {"1"}, {"*2"}});
  FlexGridInTextDatei(grid_, ".\\neu.txt", separator, "", false, 0, false, 0, status, true);
  EXPECT_EQ(start_.ReadFile("neu.txt"), "Nr\t\r\n2\t\r\n");
}

TEST_F(GridExportTest, StatusTextAndColumnFormats) {
  FillGrid(grid_, {{"Zeit", "Wert", "Leer"}, {"24.12.2026 18:30:00", "3,14159", ""}});
  std::string separator = ";";
  std::string status = "läuft";
  FlexGridInTextDatei(grid_, ".\\f.csv", separator, "dd.mm.yyyyxhh:nn;0.00;-", false, 1, false, -1,
                      status, true);
  EXPECT_EQ(status, "Anzahl Zeilen : 1 Schreibe Zeile : 1");
  // The date-time format splits the cell in two fields; an empty cell with a format writes the
  // format itself.
  EXPECT_EQ(start_.ReadFile("f.csv"), "24.12.2026;18:30;3,14;-;\r\n");
  EXPECT_EQ(grid_.Row(), 1);  // the last cell visited
  EXPECT_EQ(grid_.Col(), 2);
}

TEST_F(GridExportTest, AFolderThatIsNotThereShowsTheError) {
  FillGrid(grid_, {{"Nr"}, {"1"}});
  LetzterFehler = "alt";
  std::string separator = ";";
  std::string status;
  FlexGridInTextDatei(grid_, ".\\Fehlt\\x.csv", separator, "", false, 0, false, -1, status, true);
  ASSERT_FALSE(LetzterFehler.empty());
  EXPECT_NE(LetzterFehler, "alt");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Fehler beim speichern der Datei .\\Fehlt\\x.csv : " + LetzterFehler +
                              "\rBitte versuchen Sie es erneut");
}

}  // namespace
}  // namespace orvo
