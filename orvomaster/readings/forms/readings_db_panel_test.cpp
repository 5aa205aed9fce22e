/*
 * Tests the readings-database panel Frame18 against the SQLite file zst.mdb, entered as DB number
 * 1 of the Mandant whose Orvo.INI sections carry 005. Message boxes are replaced by a recorder,
 * and antwort_ decides its Yes/No answers. Each test drives the panel through its buttons and
 * reads the results back through the seed_ connection, Orvo.INI, the status label and the recorded
 * prompts. Shared state is set by the tests and cleared in TearDown, so that no test sees
 * another's leftovers. This covers ado_ZStaende, AktTolv, Beschaeftigt and the
 * MBusZaehlerstaendeUebertragung seam.
 */
#include "orvomaster/readings/forms/readings_db_panel.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/forms/testing/readings_around_bound.h"
#include "orvomaster/readings/mbus_transfer_seam.h"
#include "platform/db/recordset.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

using testing::kGrenze;

// Reads one key of the Mandant's Orvo.INI, the file the panel stores its settings and switches in.
std::string Ini(const std::string& section, const std::string& key) {
  return platform::ini::ReadIniString(section, key, kOrvoIni);
}

// A Mandant folder whose readings database (DB number 1) is the SQLite file DB005/zst.mdb,
// with the panel built and every message box recorded and answered by `antwort_`.
class ReadingsDbPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    ResetAcquisitionState();
    seed_ = folder_.Open("zst.mdb");
    // The entry "01;;;<path>;;;;" sets only the file path of DB number 01.
    // FailedAndSkippedConnects empties that path to get the "Keine IP bzw. kein DBName" error.
    platform::ini::WritePrivateProfileString("DB005_01", "txtConnectDBNr",
                                             "01;;;" + DBPath + "zst.mdb;;;;", kOrvoIni);
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      meldungen_.push_back(prompt);
      // antwort_ answers only Yes/No prompts, so a test can refuse a delete confirmation while
      // plain messages still get OK.
      return buttons == ui::vbYesNo ? antwort_ : ui::vbOK;
    });
    // Only the status label is handed in. Frame6, Grid1 and the other host controls stay null
    // unless a test sets them.
    panel_.lbstatus = &lbstatus_;
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer({});
    // The seam and the busy flag are reset here, or later tests would inherit them.
    MBusZaehlerstaendeUebertragung = nullptr;
    Beschaeftigt = 0;
    ResetAcquisitionState();
    ResetDatabaseState();
  }

  // The server box's base colour shows the connect state: green (0,255,0) when connected, red
  // (255,0,0) otherwise.
  QColor ServerFarbe() const { return panel_.txt_MySQL_IP->palette().color(QPalette::Base); }

  // zaehler with three meters of collector T0012 (inputs 2, 5 and 20 of 16), one switched off
  // and one of another collector; zaehlerstaende with three readings of each around kGrenze.
  void Zaehler() {
    seed_.Execute(
        "CREATE TABLE zaehler (lznr INTEGER, zquelle TEXT, stufe INTEGER, eingnr INTEGER, "
        "znr TEXT, zname TEXT, Tarifgruppe INTEGER, Faktor DOUBLE, Impulse DOUBLE, "
        "MB_LastRead INTEGER)");
    seed_.Execute(
        "INSERT INTO zaehler VALUES (1, 'T0012', 1, 2, 'Z-1', 'Halle', 3, 1.5, 1000, 1719835200)");
    seed_.Execute("INSERT INTO zaehler VALUES (2, 'T0012', 1, 5, 'Z-2', 'Pumpe', 1, 1, 1, 0)");
    seed_.Execute("INSERT INTO zaehler VALUES (3, 'T0012', 1, 20, 'Z-3', 'Fern', 1, 1, 1, 0)");
    // stufe 0 marks meter 4 as switched off. The meter list leaves it out, and the SQL list's
    // filter "stufe > 0" drops it as well.
    seed_.Execute("INSERT INTO zaehler VALUES (4, 'T0012', 0, 7, 'Z-4', 'Aus', 1, 1, 1, 0)");
    seed_.Execute("INSERT INTO zaehler VALUES (9, 'T0099', 1, 1, 'Z-9', 'Andere', 1, 1, 1, 0)");
    testing::ReadingsAroundBound(seed_);
  }

  std::string Rest() { return testing::ReadingsLeft(seed_); }

  JetConnectionFolder folder_;
  platform::db::Connection seed_;
  QLabel lbstatus_;
  Frame18 panel_;
  std::vector<std::string> meldungen_;
  int antwort_ = ui::vbYes;
};

// The import of the selected collector's raw data into the readings database sits in Frame15
// with its cancel button, hidden at rest. With the readings database closed it only reports
// that; when it runs the panel stays shown, a cancel stops it after the running input, its
// lines reach the window's log grid, and the start button is back in place.
TEST_F(ReadingsDbPanelTest, ImportFromRawDataAndItsCancelInFrame15) {
  ASSERT_EQ(panel_.cmdImortInZaehlerstaende->parentWidget(), panel_.Frame15);
  ASSERT_EQ(panel_.cmdRBEintragenAbbrechen->parentWidget(), panel_.Frame15);
  EXPECT_EQ(panel_.cmdImortInZaehlerstaende->text().toStdString(),
            "Import Zählerstände aus Tabelle Rohdaten :");
  EXPECT_TRUE(panel_.cmdRBEintragenAbbrechen->isHidden());
  EXPECT_TRUE(panel_.Frame15->geometry().contains(
      panel_.cmdImortInZaehlerstaende->geometry().translated(panel_.Frame15->pos())));
  // The import button must sit inside Frame15, and Frame15 must not overlap the delete buttons
  // below it.
  EXPECT_FALSE(panel_.Frame15->geometry().intersects(panel_.cmdMySQLDeleteNach->geometry()));
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(*panel_.Frame15, "Frame15").empty());
  // As it looks while the import runs.
  panel_.cmdRBEintragenAbbrechen->show();
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(*panel_.Frame15, "Frame15_Import").empty());
  panel_.cmdRBEintragenAbbrechen->hide();

  ui::FlexGrid grid1;
  grid1.SetCols(2);
  panel_.Grid1 = &grid1;
  AktTolv.iername = "T7";
  AktTolv.AnzEing = 2;
  AktTolv.Eing[1].lznr = 11;
  panel_.cmdImortInZaehlerstaende->click();
  // With ado_ZStaende closed, the second recorded message is the missing-connection report, and
  // the start button stays in place.
  ASSERT_EQ(meldungen_.size(), 2u);
  EXPECT_TRUE(meldungen_[1].starts_with("Keine Verbindung zur Zählerstände DB"));
  EXPECT_FALSE(panel_.cmdImortInZaehlerstaende->isHidden());

  // Opens ado_ZStaende from the stored DB number 1 entry, without going through the panel's
  // connect button.
  ASSERT_TRUE(ADO_ConnectZStaende(0));
  // The panel is shown so the test can check that the import leaves it visible.
  panel_.show();
  // The cancel is clicked from inside the prompt, so the request is already waiting when the first
  // input runs.
  ui::SetMsgBoxAnswerer([&](const std::string&, int, const std::string&) {
    // The operator answers Yes and cancels at once: the import stops after its first input.
    panel_.cmdRBEintragenAbbrechen->click();
    return ui::vbYes;
  });
  panel_.cmdImortInZaehlerstaende->click();
  EXPECT_FALSE(panel_.isHidden());
  std::vector<std::string> zeilen;
  // Row 0 is the header. Empty log cells are skipped, so only written lines are compared.
  for (int32_t r = 1; r < grid1.Rows(); ++r) {
    if (!grid1.TextMatrix(r, 1).empty()) zeilen.push_back(grid1.TextMatrix(r, 1));
  }
  EXPECT_EQ(zeilen,
            (std::vector<std::string>{"Abgebrochen bei Eingang 1 eintragen ",
                                      "FEHLER Eingang 1 eintragen rc=-5", "Eingang 1 eintragen "}));
  // After the cancel, the status reads "Fertig", the start button is shown again and the cancel
  // button is hidden.
  EXPECT_EQ(lbstatus_.text().toStdString(), "Fertig");
  EXPECT_FALSE(panel_.cmdImortInZaehlerstaende->isHidden());
  EXPECT_TRUE(panel_.cmdRBEintragenAbbrechen->isHidden());
}

TEST_F(ReadingsDbPanelTest, ConnectDisconnectAndTheStoredSettings) {
  // ListIndex 4 selects "MySql". Its settings are then read and written under sections with the
  // suffix _5, as the INI checks below show.
  platform::ini::WritePrivateProfileString("MySQL005", "ListIndex", "4", kOrvoIni);
  panel_.MySqEinstellungenLaden();
  // MySql without stored fields: the engine's defaults and the default driver, written back.
  EXPECT_EQ(panel_.Combo8->currentText().toStdString(), "MySql");
  EXPECT_EQ(panel_.txt_MySQL_User->text().toStdString(), "root");
  EXPECT_EQ(panel_.txt_MySQL_PW->text().toStdString(), "");
  EXPECT_EQ(panel_.txt_MySQL_IP->text().toStdString(), "127.0.0.1");
  EXPECT_EQ(panel_.txt_MySQL_Port->text().toStdString(), "3306");
  EXPECT_EQ(panel_.txt_MySQL_DB->text().toStdString(), "_");
  EXPECT_EQ(panel_.Text2_0->text().toStdString(), "MySQL ODBC 5.1 Driver");
  EXPECT_EQ(Ini("MySQL005_5", "MySQLTreiber"), "MySQL ODBC 5.1 Driver");
  EXPECT_EQ(panel_.txt_MySQL_PW->echoMode(), QLineEdit::Password);

  panel_.txt_MySQL_PW->setText("geheim");
  panel_.cmd_MySQL_Connect->click();
  EXPECT_EQ(ado_ZStaende.State(), platform::db::adStateOpen) << LetzterFehler;
  EXPECT_EQ(panel_.cmd_MySQL_Connect->text().toStdString(), "Trennen");
  EXPECT_EQ(ServerFarbe(), QColor(0, 255, 0));
  const std::string gespeichert = Ini("MySQL005_5", "MySQL");
  EXPECT_EQ(gespeichert.rfind("root;&h", 0), 0u) << gespeichert;
  // The stored line must not contain the plain password.
  EXPECT_EQ(gespeichert.find("geheim"), std::string::npos);
  // The line ends with IP, port and database name, each followed by ";".
  EXPECT_TRUE(gespeichert.ends_with(";127.0.0.1;3306;_;")) << gespeichert;
  EXPECT_EQ(Ini("MySQL005", "ListIndex"), "4");

  // While busy, and with the switch off, the button does nothing; then it disconnects.
  Beschaeftigt = 1;
  panel_.cmd_MySQL_Connect->click();
  Beschaeftigt = 0;
  panel_.chkImportZStand->setChecked(false);
  panel_.cmd_MySQL_Connect->click();
  EXPECT_EQ(ado_ZStaende.State(), platform::db::adStateOpen);
  EXPECT_EQ(panel_.cmd_MySQL_Connect->text().toStdString(), "Trennen");
  panel_.chkImportZStand->setChecked(true);
  panel_.cmd_MySQL_Connect->click();
  EXPECT_EQ(ado_ZStaende.State(), platform::db::adStateClosed);
  EXPECT_EQ(panel_.cmd_MySQL_Connect->text().toStdString(), "Verbinden");
  EXPECT_EQ(ServerFarbe(), QColor(255, 0, 0));
  // None of these steps shows a message box.
  EXPECT_TRUE(meldungen_.empty());
}

TEST_F(ReadingsDbPanelTest, FailedAndSkippedConnects) {
  // A user name is set so that Connect_ADO_ZStande gets past its no-user shortcut. The emptied
  // path then makes the connect fail.
  panel_.txt_MySQL_User->setText("root");
  platform::ini::WritePrivateProfileString("DB005_01", "txtConnectDBNr", "01;;;;;;;", kOrvoIni);
  EXPECT_FALSE(panel_.Connect_ADO_ZStande());
  EXPECT_EQ(LetzterFehler, "Keine IP bzw. kein DBName angegeben.");
  EXPECT_EQ(panel_.cmd_MySQL_Connect->text().toStdString(), "Verbinden");
  EXPECT_EQ(ServerFarbe(), QColor(255, 0, 0));
  // A failed connect stores no settings line.
  EXPECT_EQ(Ini("MySQL005_0", "MySQL"), "");
  EXPECT_TRUE(meldungen_.empty());

  // Without a user name nothing is touched, not even an open connection.
  platform::ini::WritePrivateProfileString("DB005_01", "txtConnectDBNr",
                                           "01;;;" + DBPath + "zst.mdb;;;;", kOrvoIni);
  ASSERT_TRUE(ADO_ConnectZStaende(0));
  panel_.txt_MySQL_User->clear();
  EXPECT_TRUE(panel_.Connect_ADO_ZStande());
  EXPECT_EQ(ado_ZStaende.State(), platform::db::adStateOpen);
  // Without a user name the answer is true and the open connection stays open. The box keeps its
  // red, since nothing is shown either.
  EXPECT_EQ(ServerFarbe(), QColor(255, 0, 0));
}

TEST_F(ReadingsDbPanelTest, Mandant9000TakesTheDatabaseOfTheNodeAndRefusesASemicolon) {
  // Mandant 9000 reads the sections DB9000_01 and MySQL9000.
  MandantNr = MandantSuffix = "9000";
  platform::ini::WritePrivateProfileString("DB9000_01", "txtConnectDBNr",
                                           "01;;;" + DBPath + "zst.mdb;;;;", kOrvoIni);
  panel_.MySqEinstellungenLaden();
  panel_.Combo8->setCurrentIndex(4);
  // Index 4 again selects "MySql", and Combo8_Click applies that choice to the boxes.
  panel_.Combo8_Click();
  // For this Mandant the database name comes from the node address. With "9003", the box gets
  // "_Mirv3", and that name is stored.
  AktTolv.KNOTENADR = "9003";
  EXPECT_TRUE(panel_.Connect_ADO_ZStande()) << LetzterFehler;
  EXPECT_EQ(panel_.txt_MySQL_DB->text().toStdString(), "_Mirv3");
  EXPECT_TRUE(Ini("MySQL9000_5", "MySQL").ends_with(";_Mirv3;"));

  // A ";" in the IP field stores nothing. The connect still answers true, one message names the
  // field, and the stored line keeps the previous IP.
  panel_.txt_MySQL_IP->setText("10.0.0.1;x");
  EXPECT_TRUE(panel_.Connect_ADO_ZStande());
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_NE(meldungen_[0].find("IP Addresse MySQL-Server"), std::string::npos) << meldungen_[0];
  EXPECT_TRUE(Ini("MySQL9000_5", "MySQL").ends_with(";127.0.0.1;3306;_Mirv3;"));
}

TEST_F(ReadingsDbPanelTest, ImportSwitchClickIsStored) {
  // The switch starts checked. A click unchecks it and writes "chkImportZStand= 0" to Orvo.INI at
  // once.
  panel_.chkImportZStand->click();
  EXPECT_FALSE(panel_.chkImportZStand->isChecked());
  EXPECT_NE(folder_.ReadFile("Orvo.INI").find("chkImportZStand= 0"), std::string::npos);
}

TEST_F(ReadingsDbPanelTest, ListDeleteVorAndNachAroundTheUtcBound) {
  Zaehler();
  ASSERT_TRUE(ADO_ConnectZStaende(0));
  // The filter keeps meters 1 to 3 only. "Zeilen 4" in Frame19's title counts the header row as
  // well.
  panel_.Text21->setText("SELECT lznr, zname FROM zaehler WHERE zquelle = 'T0012' AND stufe > 0");
  panel_.cmdSQLListeLaden->click();
  EXPECT_EQ(panel_.MSFlexGrid10->TextMatrix(0, 0), "lznr");
  EXPECT_EQ(panel_.Frame19->title().toStdString(), "Zeilen 4");

  // The copy puts tabs between cells and "\r" after each row, header first.
  panel_.cmdZwischenAblage->click();
  EXPECT_TRUE(
      QGuiApplication::clipboard()->text().toStdString().starts_with("lznr\tzname\r1\tHalle\r"));

  // Not a date, then the answer No: nothing is deleted.
  panel_.Text22[0]->setText("31.02.2024");
  panel_.cmdMySQLDeleteVor->click();
  panel_.Text22[0]->setText("01.07.2024 00:00");
  antwort_ = ui::vbNo;
  // With the answer No nothing is deleted. The confirmation counts the 3 meters of the list.
  panel_.cmdMySQLDeleteVor->click();
  const std::string alles =
      "1:-3600 1:0 1:3600 2:-3600 2:0 2:3600 3:-3600 3:0 3:3600 "
      "9:-3600 9:0 9:3600 ";
  EXPECT_EQ(Rest(), alles);
  ASSERT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(meldungen_[0], "Kein gültiges Datum > 31.02.2024");
  EXPECT_EQ(meldungen_[1],
            "Wollen Sie wirklich für 3 Zähler alle Zählerstände vor dem 01.07.2024 00:00 "
            "löschen?");

  // "vor" keeps the readings from the UTC instant of the date on, "nach" those up to it.
  antwort_ = ui::vbYes;
  panel_.cmdMySQLDeleteVor->click();
  // Each listed meter loses its reading before the bound. Meter 9 is not in the list and keeps all
  // three.
  EXPECT_EQ(Rest(), "1:0 1:3600 2:0 2:3600 3:0 3:3600 9:-3600 9:0 9:3600 ");
  panel_.Text22[1]->setText("01.07.2024 00:00");
  panel_.cmdMySQLDeleteNach->click();
  EXPECT_EQ(Rest(), "1:0 2:0 3:0 9:-3600 9:0 9:3600 ");
  // Four messages: the two above plus one confirmation for each delete.
  EXPECT_EQ(meldungen_.size(), 4u);
  platform::ui::testing::SaveSnapshot(panel_, "frame18_liste");
}

TEST_F(ReadingsDbPanelTest, MeterListOfTheCollectorIsNoListToDeleteFrom) {
  Zaehler();
  QGroupBox frame6;
  // Frame6 is handed in so the meter list can set its title, which shows whether the list ran.
  panel_.Frame6 = &frame6;
  // No collector selected, or no connection: nothing happens.
  panel_.cmdZaehlerliste->click();
  AktTolv.iernr = 7;
  AktTolv.iername = "T0012";
  AktTolv.AnzEing = 16;
  panel_.cmdZaehlerliste->click();
  // The empty title shows that neither click built a list.
  EXPECT_EQ(frame6.title().toStdString(), "");

  ASSERT_TRUE(ADO_ConnectZStaende(0));
  panel_.cmdZaehlerliste->click();
  const ui::FlexGrid& grid = *panel_.MSFlexGrid10;
  EXPECT_EQ(frame6.title().toStdString(), "Zählerliste");
  EXPECT_EQ(panel_.Frame19->title().toStdString(), "Zähleriste T0012");
  // 16 inputs plus the header give 17 rows. Column 0 shows "[lznr] input" for an input with a
  // meter and the bare input number otherwise, so row 2 reads "[1] 2" and row 7 just "7".
  ASSERT_EQ(grid.Rows(), 17);
  ASSERT_EQ(grid.Cols(), 8);
  EXPECT_EQ(grid.TextMatrix(0, 0), "[lznr] Eing");
  EXPECT_EQ(grid.TextMatrix(0, 7), "MB LastRead");
  EXPECT_EQ(grid.TextMatrix(1, 0), "1");
  const std::vector<std::string> zeile2 = {"[1] 2", "",    "Z-1",  "Halle",
                                           "3",     "1,5", "1000", "01.07.2024 12:00:00"};
  for (int col = 0; col < 8; ++col) EXPECT_EQ(grid.TextMatrix(2, col), zeile2[col]) << col;
  EXPECT_EQ(grid.TextMatrix(5, 0), "[2] 5");
  EXPECT_EQ(grid.TextMatrix(7, 0), "7");  // the switched-off meter is not listed
  EXPECT_EQ(grid.ColAlignment(2), 1);
  // The meter on input 20 has no row: its writes fail into LetzterFehler, without a message.
  EXPECT_FALSE(LetzterFehler.empty());
  platform::ui::testing::SaveSnapshot(panel_, "frame18_zaehlerliste");

  panel_.Text22[1]->setText("01.07.2024 00:00");
  // A meter list is refused as the base of a delete: only "Keine gültige Zählerliste" is shown,
  // and no confirmation is asked.
  panel_.cmdMySQLDeleteNach->click();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0], "Keine gültige Zählerliste");

  // Without a connection the delete stops before anything else.
  ado_ZStaende.Close();
  // With the connection closed, both the delete and the SQL list report "Keine Verbindung zur
  // Datenbank" first.
  panel_.cmdMySQLDeleteNach->click();
  panel_.cmdSQLListeLaden->click();
  ASSERT_EQ(meldungen_.size(), 3u);
  EXPECT_EQ(meldungen_[1], "Keine Verbindung zur Datenbank");
  EXPECT_EQ(meldungen_[2], "Keine Verbindung zur Datenbank");
  // Four meters, each with three entries of the same length as meter 1's, give this size. So no
  // reading was deleted.
  EXPECT_EQ(Rest().size(), std::string("1:-3600 1:0 1:3600 ").size() * 4);
}

TEST_F(ReadingsDbPanelTest, MBusTransferErrorsGoToTheStatusLabelAndTheLog) {
  // Without a transfer function set, the status label reports "nicht vorhanden".
  panel_.cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen->click();
  EXPECT_NE(lbstatus_.text().toStdString().find("nicht vorhanden"), std::string::npos);

  // An exception thrown by the seam is caught. Its text, with the prefix "Fehler MB übertragen in
  // ZStaende : ", goes to the status label and to the log.
  MBusZaehlerstaendeUebertragung = [](platform::db::Connection&, platform::db::Connection&,
                                      StatusLabel&) {
    throw std::runtime_error("Tabelle MB_Indexliste fehlt");
  };
  panel_.cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen->click();
  EXPECT_EQ(lbstatus_.text().toStdString(),
            "Fehler MB übertragen in ZStaende : Tabelle MB_Indexliste fehlt");
  EXPECT_NE(folder_.LogText().find("Fehler MB übertragen in ZStaende : Tabelle MB_Indexliste "
                                   "fehlt"),
            std::string::npos);

  platform::db::Connection* gesehen = nullptr;
  MBusZaehlerstaendeUebertragung = [&gesehen](platform::db::Connection&,
                                              platform::db::Connection& zstaende,
                                              StatusLabel& status) {
    // The seam gets ado_ZStaende as its second connection, and its status caption reaches
    // lbstatus.
    gesehen = &zstaende;
    status.SetCaption("Fertig mit übertragen!");
  };
  panel_.cmdMBus_RB_DateienIntblZaehlerstaendeUebertragen->click();
  EXPECT_EQ(gesehen, &ado_ZStaende);
  EXPECT_EQ(lbstatus_.text().toStdString(), "Fertig mit übertragen!");
}

}  // namespace
}  // namespace orvo
