/*
 * Checks the day-file list against files written into the Mandant folder. It also checks the
 * progress-file path and line appending against a real file, including a folder that does not
 * exist.
 */
#include "orvomaster/acquisition/raw_record_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

class RawRecordFilesTest : public ::testing::Test {
 protected:
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    // Row 0 is left out; the names stand in column 0 of rows 1 onward.
    for (int r = 1; r < grid_.Rows(); ++r) names.push_back(grid_.TextMatrix(r, 0));
    return names;
  }

  MandantStartFolder folder_;
  platform::ui::FlexGrid grid_;
};

TEST_F(RawRecordFilesTest, TheDayFileListTakesTheFilesOfOneMemoryFileSortedByName) {
  for (const char* name :
       {"Z4711_HS01_261210.txt", "z4711_hs01_261209.TXT", "Z4711_HS01_261208.csv",
        "Z4711_HS01_800.txt", "Z4711_HS02_261210.txt", "MBus_Zähler_261210.csv"}) {
    folder_.WriteFile(std::string("Daten/Z4711/") + name, "x");
  }
  TolvTyp record;
  record.iername = "Z4711";
  // Of the six files only the two HS01 .txt names match, case aside, with the 800 one dropped: 1 +
  // 2 rows.
  EXPECT_EQ(ADO_RohdatenDateienListe(grid_, record, "Daten\\", "HS01"), 3);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"z4711_hs01_261209.TXT", "Z4711_HS01_261210.txt"}));
  EXPECT_EQ(ADO_RohdatenDateienListe(grid_, record, "Daten\\", "HS77"), 2);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"MBus_Zähler_261210.csv"}));
  // No file: the grid keeps its two rows.
  EXPECT_EQ(ADO_RohdatenDateienListe(grid_, record, "Daten\\", "HS05"), 2);
  EXPECT_EQ(Listed(), (std::vector<std::string>{""}));
}

TEST_F(RawRecordFilesTest, ProgressFileNameAndAppendingALine) {
  EXPECT_EQ(ADO_CfgDateiName("Daten\\", "S1234"), "Daten\\S1234\\S1234.cfg");
  folder_.WriteFile("Daten/S1234/.keep", "");
  EXPECT_EQ(ADO_TextAnDateiAnhaengen("Daten\\S1234\\tag.txt", "eins"), 0);
  EXPECT_EQ(ADO_TextAnDateiAnhaengen("Daten\\S1234\\tag.txt", "zwei"), 0);
  // Each call adds its text and a CR LF line end after what was there.
  EXPECT_EQ(folder_.ReadFile("Daten/S1234/tag.txt"), "eins\r\nzwei\r\n");
  EXPECT_EQ(ADO_TextAnDateiAnhaengen("Fehlt\\tag.txt", "drei"), -1);
  // rfind from position 0 checks that the text starts with this prefix, whatever error text
  // follows.
  EXPECT_EQ(LetzterFehler.rfind("Fehler beim speichern : Fehlt\\tag.txt Error=", 0), 0u)
      << LetzterFehler;
}

}  // namespace
}  // namespace orvo
