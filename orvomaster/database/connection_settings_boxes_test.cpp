/*
 * Tests the widget helpers of connection_settings_boxes.h against a real Orvo.INI in a start
 * folder of mandant "005". They cover the engine combo's selection from "ListIndex" or a preset,
 * the six text boxes filled from stored or default fields, the MySQL boxes found by object name,
 * and the grid's engine column written as key "DBNr". Each test writes its INI keys with SetIni
 * before it calls the helper, so the order of steps inside a test matters.
 */
#include "orvomaster/database/connection_settings_boxes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class ConnectionSettingsBoxesTest : public ::testing::Test {
 protected:
  // ASSERT inside a void helper returns only from the helper, but a failed write is still recorded
  // as a fatal failure of the test.
  static void SetIni(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::ini::WritePrivateProfileString(section, key, value, kOrvoIni));
  }
  // Gives each test a start folder of mandant "005"; section names such as "MySQL005" and
  // "DB005_01_05" below depend on this number.
  MandantStartFolder folder_{"005"};
};

TEST_F(ConnectionSettingsBoxesTest, EngineListSelectsStoredIndexOrPreset) {
  QComboBox combo;
  // With no stored ListIndex the first entry, "MS Access", is selected and its item data 1 is
  // returned.
  EXPECT_EQ(ADO_DBTypListeFuellen("005", combo, vb::Variant::Long(0)), 1);
  ASSERT_EQ(combo.count(), 5);
  EXPECT_EQ(combo.currentText().toStdString(), "MS Access");

  // ListIndex 7 is past the five entries, so the list falls back to "Oracle", whose item data is
  // 4.
  SetIni("MySQL005", "ListIndex", "7");
  EXPECT_EQ(ADO_DBTypListeFuellen("005", combo, vb::Variant::Long(0)), 4);
  EXPECT_EQ(combo.currentText().toStdString(), "Oracle");

  SetIni("MySQL005", "ListIndex", "2");
  // Stored index 2 selects the third entry (item data 3). A preset of 5 overrides it and selects
  // "MySql", while a preset of 9 matches no item data, so the stored index stands.
  EXPECT_EQ(ADO_DBTypListeFuellen("005", combo, vb::Variant::Long(0)), 3);
  EXPECT_EQ(ADO_DBTypListeFuellen("005", combo, vb::Variant::Long(5)), 5);
  EXPECT_EQ(combo.currentText().toStdString(), "MySql");
  EXPECT_EQ(ADO_DBTypListeFuellen("005", combo, vb::Variant::Long(9)), 3);
}

TEST_F(ConnectionSettingsBoxesTest, SettingsBoxesShowStoredFieldsOrDefaults) {
  QLineEdit user, passwort, server, port, dbname, treiber;
  treiber.setText("MySQL ODBC 5.1 Driver");
  // No section "DB005_01_03" exists yet, so the defaults for type 3 are filled in and -1 is
  // returned; the driver box keeps its text.
  EXPECT_EQ(ADO_DBConnectLaden(vb::Variant::Long(1), vb::Variant::Long(3), user, passwort, server,
                               port, dbname, treiber),
            -1);
  EXPECT_EQ(port.text().toStdString(), "1433");
  EXPECT_EQ(user.text().toStdString(), "csqfamtms");
  EXPECT_EQ(treiber.text().toStdString(), "MySQL ODBC 5.1 Driver");

  // The txtConnect fields are user, password, server, port, database and driver, each ending in
  // ";". The "&h" password is shown as stored.
  SetIni("DB005_01_05", "txtConnect", "u;&h0102;h;1;d;drv;");
  EXPECT_EQ(ADO_DBConnectLaden(vb::Variant::Long(1), vb::Variant::Long(5), user, passwort, server,
                               port, dbname, treiber),
            0);
  EXPECT_EQ(passwort.text().toStdString(), "&h0102");
  EXPECT_EQ(treiber.text().toStdString(), "drv");
}

TEST_F(ConnectionSettingsBoxesTest, MySqlBoxesAreFoundByName) {
  QWidget form;
  for (const char* name : {"txt_MySQL_User", "txt_MySQL_PW", "txt_MySQL_IP", "txt_MySQL_Port"}) {
    (new QLineEdit(&form))->setObjectName(name);
  }
  // "txt_MySQL_DB" is missing on this form: it is skipped.
  EXPECT_EQ(ADO_MySQLEinstellungenLaden(form, vb::Variant::Long(3)), 0);
  // Engine type 3 fills its default user and port into the boxes that exist on the form.
  EXPECT_EQ(form.findChild<QLineEdit*>("txt_MySQL_User")->text().toStdString(), "sa");
  EXPECT_EQ(form.findChild<QLineEdit*>("txt_MySQL_Port")->text().toStdString(), "1430");

  form.findChild<QLineEdit*>("txt_MySQL_IP")->setText("kept");
  // Type 4 leaves the IP box as it was, so the text set just before survives.
  ADO_MySQLEinstellungenLaden(form, vb::Variant::Long(4));
  EXPECT_EQ(form.findChild<QLineEdit*>("txt_MySQL_IP")->text().toStdString(), "kept");
}

TEST_F(ConnectionSettingsBoxesTest, GridEngineColumnIsStoredAsList) {
  platform::ui::FlexGrid grid;
  grid.SetRows(3);
  grid.SetCols(3);
  // Row 0 is the header and is skipped; rows 1 and 2 give "1;5;", with each value followed by ";".
  grid.SetTextMatrix(1, 1, "1");
  grid.SetTextMatrix(2, 1, "5");
  ADO_DBNrListeSpeichern("005", grid);
  EXPECT_EQ(platform::ini::ReadIniString("005", "DBNr", kOrvoIni), "1;5;");
}

}  // namespace
}  // namespace orvo
