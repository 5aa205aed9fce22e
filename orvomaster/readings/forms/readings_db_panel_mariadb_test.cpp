// The readings-database panel on the private MariaDB server.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/password_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "orvomaster/readings/forms/testing/readings_around_bound.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

using testing::kGrenze;

// Mandant 600 whose readings database (DB number 1, engine 5) is the test's scratch database,
// holding zaehler with meters 1 to 3 and zaehlerstaende with readings an hour before, at and
// an hour after kGrenze for them and for meter 9.
class ReadingsDbPanelMariaDbTest : public db::testing::MariaDbTest {
 protected:
  // Stops seeding when the base fixture has skipped the test or has already failed, so a run
  // without a server never touches the Mandant folder or the database state.
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ResetDatabaseState();
    folder_ = std::make_unique<MandantStartFolder>("600");
    // Stores DB number 1 with engine 5 and the server's login for Mandant 600. ListIndex 4 makes
    // MySqEinstellungenLaden pick the entry whose settings live under the suffix _5, the one the
    // test checks in Orvo.INI.
    ADO_DBConnectSpeichern(vb::Variant::Long(1), vb::Variant::Long(5), server_.user,
                           server_.password, server_.host, server_.port, database_->name(),
                           "MySQL ODBC 5.1 Driver");
    platform::ini::WritePrivateProfileString("MySQL600", "ListIndex", "4", kOrvoIni);
    // pruef_ is a second connection, apart from ado_ZStaende, so the checks read only what the
    // panel has written to the server.
    pruef_.Open(ConnectionText());
    pruef_.Execute("CREATE TABLE zaehler (lznr INT, zname VARCHAR(20))");
    pruef_.Execute("INSERT INTO zaehler VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    testing::ReadingsAroundBound(pruef_);
    // Records every prompt. It answers Yes to any Yes/No question and OK otherwise, so the delete
    // confirmations always go ahead.
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      meldungen_.push_back(prompt);
      return buttons == ui::vbYesNo ? ui::vbYes : ui::vbOK;
    });
  }
  // Clears the answerer before anything else, since it points into this fixture. pruef_ is closed
  // only when open, because SetUp may have returned before opening it.
  void TearDown() override {
    ui::SetMsgBoxAnswerer({});
    if (pruef_.State() == db::adStateOpen) pruef_.Close();
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // Each entry is meter:offset, with the offset in seconds from kGrenze, as the expected strings
  // such as "9:-3600" show.
  std::string Rest() { return testing::ReadingsLeft(pruef_); }

  // Loads the panel's settings, types the server's into the boxes and connects.
  void Verbinden(Frame18& panel) {
    // Loading first fills Combo8 and the boxes from Orvo.INI. The server's values typed next
    // replace the loaded ones, and the click connects with them.
    panel.MySqEinstellungenLaden();
    panel.txt_MySQL_User->setText(QString::fromStdString(server_.user));
    panel.txt_MySQL_PW->setText(QString::fromStdString(server_.password));
    panel.txt_MySQL_IP->setText(QString::fromStdString(server_.host));
    panel.txt_MySQL_Port->setText(QString::fromStdString(server_.port));
    panel.txt_MySQL_DB->setText(QString::fromStdString(database_->name()));
    panel.cmd_MySQL_Connect->click();
  }

  std::unique_ptr<MandantStartFolder> folder_;
  db::Connection pruef_;
  std::vector<std::string> meldungen_;
};

TEST_F(ReadingsDbPanelMariaDbTest, ConnectsStoresTheSettingsAndDeletesAroundTheUtcBound) {
  Frame18 panel;
  Verbinden(panel);
  ASSERT_EQ(ado_ZStaende.State(), db::adStateOpen) << LetzterFehler;
  EXPECT_EQ(panel.cmd_MySQL_Connect->text().toStdString(), "Trennen");
  std::string text = platform::ini::ReadIniString("MySQL600_5", "MySQL", kOrvoIni);
  // The stored line must begin with the user name and ";&h".
  ASSERT_EQ(text.rfind(server_.user + ";&h", 0), 0u) << text;
  // Skips the user name and its ";", then cuts the field at the next ";". Passing that field
  // through PasswortCodieren must give back the server's password.
  std::string pw = text.substr(server_.user.size() + 1);
  pw = pw.substr(0, pw.find(';'));
  std::string klar;
  PasswortCodieren(pw, klar);
  EXPECT_EQ(klar, server_.password);
  EXPECT_EQ(platform::ini::ReadIniString("MySQL600", "ListIndex", kOrvoIni), "4");

  panel.Text21->setText("SELECT lznr, zname FROM zaehler ORDER BY lznr");
  panel.cmdSQLListeLaden->click();
  // Four rows are the header row plus meters 1 to 3.
  EXPECT_EQ(panel.MSFlexGrid10->Rows(), 4);
  panel.Text22[0]->setText("01.07.2024 00:00");
  // "vor" removes each listed meter's reading an hour before the bound. Meter 9 is not in the list
  // and keeps all three of its readings.
  panel.cmdMySQLDeleteVor->click();
  EXPECT_EQ(Rest(), "1:0 1:3600 2:0 2:3600 3:0 3:3600 9:-3600 9:0 9:3600 ");
  panel.Text22[1]->setText("01.07.2024 00:00");
  // "nach" then removes the readings after the bound, leaving only the one at it. The two messages
  // are the two confirmations.
  panel.cmdMySQLDeleteNach->click();
  EXPECT_EQ(Rest(), "1:0 2:0 3:0 9:-3600 9:0 9:3600 ");
  EXPECT_EQ(meldungen_.size(), 2u);
}

TEST_F(ReadingsDbPanelMariaDbTest, ARefusedDeleteLeavesEveryMetersReadings) {
  // The trigger refuses only the delete of meter 3's rows.
  pruef_.Execute(
      "CREATE TRIGGER sperre BEFORE DELETE ON zaehlerstaende FOR EACH ROW "
      "BEGIN IF OLD.lznr = 3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; "
      "END IF; END");
  Frame18 panel;
  Verbinden(panel);
  ASSERT_EQ(ado_ZStaende.State(), db::adStateOpen) << LetzterFehler;
  panel.Text21->setText("SELECT lznr FROM zaehler ORDER BY lznr");
  panel.cmdSQLListeLaden->click();
  const std::string vorher = Rest();
  panel.Text22[1]->setText("01.07.2024 00:00");
  panel.cmdMySQLDeleteNach->click();
  // The test expects no reading gone at all: the refusal for meter 3 also leaves meters 1 and 2
  // untouched.
  EXPECT_EQ(Rest(), vorher);
  ASSERT_EQ(meldungen_.size(), 2u);
  // The second message, after the confirmation, carries the trigger's text.
  EXPECT_NE(meldungen_[1].find("gesperrt"), std::string::npos) << meldungen_[1];
}

}  // namespace
}  // namespace orvo
