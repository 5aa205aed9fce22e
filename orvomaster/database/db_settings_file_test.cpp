#include "orvomaster/database/db_settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtWidgets/QWidget>
#include <filesystem>
#include <string>

#include "orvomaster/database/db_settings_grid.h"
#include "orvomaster/foundation/grid_text_file.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/text/testing/write_limit.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::GridCells;
using testing::GridTexts;

// The settings grid as the database manager lays it out, in a start folder of Mandant 005.
class DBSettingsFileTest : public ::testing::Test {
 protected:
  DBSettingsFileTest() { ADO_DBEinstellungenGridAufbauen(form_, grid_); }

  std::string File() const { return start_.ReadFile("DB005/DBEinstellungen.cfg"); }

  MandantStartFolder start_{"005"};
  QWidget form_;
  platform::ui::FlexGrid grid_{&form_};
};

TEST_F(DBSettingsFileTest, SavesTheGridWithoutPasswordsForTheOwnerOnly) {
  DBEinstellungenZeileSetzen(grid_, 1, 5,
                             {"root", "geheim", "10.0.0.5", "3306", "zstaende", "MySQL ODBC"});
  DBEinstellungenZeileSetzen(grid_, 0, 1, {"", "", "C:\\Daten\\basis.mdb", "", "", ""});
  // A password that came into the grid some other way is not stored either.
  grid_.SetTextMatrix(3, kDBEinstellungenPasswortSpalte, "auch geheim");
  ASSERT_TRUE(DBEinstellungenSpeichern(grid_));

  const std::string file = File();
  EXPECT_EQ(file.find("geheim"), std::string::npos) << file;
  EXPECT_NE(file.find("10.0.0.5"), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat((start_ / "DB005/DBEinstellungen.cfg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The engine types go into the Mandant's section of Orvo.INI.
  EXPECT_EQ(GetIniWert("005", "DBNr", ".\\Orvo.INI"), "1;5;;;");

  // Loading restores the grid as it was saved.
  QWidget other_form;
  platform::ui::FlexGrid loaded(&other_form);
  ASSERT_TRUE(DBEinstellungenLaden(loaded));
  EXPECT_EQ(GridCells(loaded), GridCells(grid_));
  EXPECT_EQ(loaded.FixedRows(), 1);
  EXPECT_EQ(loaded.FixedCols(), 1);
  EXPECT_EQ(GridCells(loaded)[2],
            (std::vector<std::string>{"Zählerstände ", "5", "root", "", "10.0.0.5", "3306",
                                      "zstaende", "MySQL ODBC"}));
}

TEST_F(DBSettingsFileTest, AnOldFileWithPasswordsLoadsWithoutThem) {
  // Written as the old program did, the password column included.
  DBEinstellungenZeileSetzen(grid_, 1, 5, {"root", "", "10.0.0.5", "3306", "z", "d"});
  grid_.SetTextMatrix(2, kDBEinstellungenPasswortSpalte, "klartext");
  ASSERT_TRUE(FlexGridInDatei(grid_, DBEinstellungenDatei()));
  ASSERT_NE(File().find("klartext"), std::string::npos);

  QWidget other_form;
  platform::ui::FlexGrid loaded(&other_form);
  ASSERT_TRUE(DBEinstellungenLaden(loaded));
  EXPECT_EQ(loaded.TextMatrix(2, kDBEinstellungenPasswortSpalte), "");
  EXPECT_EQ(loaded.TextMatrix(2, 4), "10.0.0.5");
}

TEST_F(DBSettingsFileTest, AFailedSaveLeavesTheOldFile) {
  DBEinstellungenZeileSetzen(grid_, 1, 5, {"root", "", "10.0.0.5", "3306", "z", "d"});
  ASSERT_TRUE(DBEinstellungenSpeichern(grid_));
  const std::string before = File();

  DBEinstellungenZeileSetzen(grid_, 2, 5, {"root", "", std::string(400, 's'), "3306", "r", "d"});
  {
    // The disk fills up half-way through the new file.
    const platform::text::testing::WriteLimit limit(before.size() + 10);
    EXPECT_FALSE(DBEinstellungenSpeichern(grid_));
  }
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(File(), before);
  // A grid the file format cannot hold is refused before the file is touched.
  grid_.SetTextMatrix(2, 4, "a;b");
  EXPECT_FALSE(DBEinstellungenSpeichern(grid_));
  EXPECT_EQ(File(), before);

  for (const auto& entry : std::filesystem::directory_iterator(start_ / "DB005")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("DBEinstellungen.cfg."))
        << entry.path();  // no temporary file stays behind
  }
}

TEST_F(DBSettingsFileTest, WithoutAFileTheGridStaysAsItIs) {
  const GridTexts before = GridCells(grid_);
  EXPECT_FALSE(DBEinstellungenLaden(grid_));
  EXPECT_EQ(GridCells(grid_), before);
  EXPECT_EQ(DBEinstellungenDatei(), ".\\DB005\\DBEinstellungen.cfg");
}

}  // namespace
}  // namespace orvo
