// The main window's portal buttons and lists against the portal on the private MariaDB server,
// offscreen, with scripted answers: the databox import's message, the portal lists of Frame19,
// a failed portal connect and the raw-data import into the portal readings with its cancel.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <deque>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Rows = std::vector<std::string>;

// The portal of PortalMariaDbTest (Mandant 001, databox 3 "Z2519") reached by the program's own
// connect through the settings of DB number 3; a basis with table IER and a raw-data database
// with the raw table of Z2519 (four inputs) on the embedded engine; the main window.
class PortalCommandsMariaDbTest : public PortalMariaDbTest {
 protected:
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ExportEinstellungen(server_.password);
    testing::MakeJetFile(*folder_ / "DB001/basis.mdb",
                         {"CREATE TABLE IER (iername TEXT, IERTyp TEXT, ort TEXT, modemnr TEXT, "
                          "ip_port INTEGER, Eingaenge TEXT, Ausgaenge TEXT, bemerkung TEXT)"});
    adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + *folder_ / "DB001/basis.mdb");
    testing::MakeJetFile(*folder_ / "DB001/raw.mdb", {});
    rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + *folder_ / "DB001/raw.mdb");
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      fragen.push_back(prompt);
      if (antworten.empty()) return ui::vbOK;
      const int antwort = antworten.front();
      antworten.pop_front();
      return antwort;
    });
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
  }
  void TearDown() override {
    fenster_.reset();
    ui::SetMsgBoxAnswerer({});
    AktTolv = TolvTyp{};
    PortalMariaDbTest::TearDown();
  }

  // The settings of DB number 3 (the portal) in Orvo.INI, with `password`.
  void ExportEinstellungen(const std::string& password) {
    const std::string fields = "05;" + server_.user + ";" + PasswortFuerIni(password) + ";" +
                               server_.host + ";" + server_.port + ";" + database_->name() +
                               ";MySQL ODBC 5.1 Driver;";
    ASSERT_TRUE(
        platform::ini::WritePrivateProfileString("DB001_03", "txtConnectDBNr", fields, kOrvoIni));
    ADO_InitDatenbanktxtArrays();
  }
  static std::string Zellen(const ui::FlexGrid& grid) {
    std::string text;
    for (int32_t r = 0; r < grid.Rows(); ++r) {
      for (int32_t c = 0; c < grid.Cols(); ++c) text += grid.TextMatrix(r, c) + "|";
      text += "\n";
    }
    return text;
  }
  // The texts of column 1 of the log grid, newest first.
  std::vector<std::string> LogZeilen() const {
    std::vector<std::string> lines;
    for (int32_t r = 1; r < fenster_->Grid1->Rows(); ++r) {
      lines.push_back(fenster_->Grid1->TextMatrix(r, 1));
    }
    return lines;
  }

  std::unique_ptr<frmZuvereDirere> fenster_;
  std::deque<int> antworten;
  std::vector<std::string> fragen;
};

// The databox import's message is its count, also above 999 and when negative; its column
// BanchID is added to IER first.
TEST_F(PortalCommandsMariaDbTest, DataboxImportMessage) {
  adobasis.BeginTrans();
  for (int i = 0; i < 1001; ++i) {
    adobasis.Execute("INSERT INTO IER (iername, IERTyp, Eingaenge) VALUES ('T" +
                     std::to_string(1000 + i) + "', 'Tolv', '4')");
  }
  adobasis.CommitTrans();
  antworten = {ui::vbYes};
  fenster_->frame25->cmdImportDataboxenInLumio->click();
  ASSERT_EQ(fragen.size(), 2u);
  EXPECT_EQ(fragen[0],
            "Importiert die Datensammler aus dem Orvo in die Lumio.\r\nIn der Tabelle IER müssen "
            "Standort ID aus der Lumio eingetragen werden.\r\nWollen Sie fortfahren?");
  EXPECT_EQ(fragen[1], "1001 Datensammler importiert");
  EXPECT_NO_THROW(adobasis.Execute("SELECT BanchID FROM IER"));

  fragen.clear();
  Portal({"DROP TABLE lumio_databoxes"});
  antworten = {ui::vbYes};
  fenster_->frame25->cmdImportDataboxenInLumio->click();
  EXPECT_EQ(fragen.back(), "-3 Datensammler importiert");

  fragen.clear();
  antworten = {ui::vbNo};
  fenster_->frame25->cmdImportDataboxenInLumio->click();
  EXPECT_EQ(fragen.size(), 1u);
}

// The databox list, a click on one of its rows listing that databox's meters in MSFlexGrid19,
// and the meter list of the selected collector; a click on a meter list reloads it.
TEST_F(PortalCommandsMariaDbTest, PortalListsOfFrame19) {
  Portal(
      {"INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_io_nr, "
       "meter_lznr) VALUES (31, 1, 3, 1, 501), (32, 1, 3, 2, 502), (41, 1, 5, 1, 601)",
       "INSERT INTO lumio_meter_readings_001 (meter_id, index_id, tm, value) VALUES "
       "(32, 1, 1700000000, 12.5)"});
  Frame18& panel = *fenster_->frame18;
  panel.LumioLoadTolvListeAlle->click();
  ui::FlexGrid& liste = *panel.MSFlexGrid10;
  ASSERT_EQ(liste.TextMatrix(0, 2), "databox_name");
  int32_t zeile = -1;
  for (int32_t r = 1; r < liste.Rows(); ++r) {
    if (liste.TextMatrix(r, 2) == "Z2519") zeile = r;
  }
  ASSERT_GT(zeile, 0) << Zellen(liste);
  const std::string vorher = Zellen(liste);
  liste.SetRow(zeile);
  panel.MSFlexGrid10_Click();
  EXPECT_EQ(Zellen(liste), vorher);
  const ui::FlexGrid& meter = *panel.MSFlexGrid19;
  ASSERT_EQ(meter.Rows(), 3) << Zellen(meter);
  EXPECT_EQ(meter.TextMatrix(1, 1), "Z2519");
  EXPECT_EQ(meter.TextMatrix(1, 5), "31");
  EXPECT_EQ(meter.TextMatrix(2, 5), "32");
  EXPECT_EQ(meter.TextMatrix(2, 7), "12,5");

  AktTolv.iername = "Z25";
  panel.cmd_LumioLoadListe->click();
  ASSERT_EQ(liste.Rows(), 2) << Zellen(liste);
  EXPECT_EQ(liste.TextMatrix(1, 5), "41");
  // A click on a meter list reloads it, here for another selected collector.
  AktTolv.iername = "Z2519";
  liste.SetRow(1);
  panel.MSFlexGrid10_Click();
  EXPECT_EQ(liste.Rows(), 3) << Zellen(liste);
  EXPECT_TRUE(fragen.empty());
}

// Without the portal the import shows only the message with the connection text, its password
// left out, and switches no button; the lists stay as they are.
TEST_F(PortalCommandsMariaDbTest, AFailedPortalConnect) {
  const std::string falsch = "Geheim4711xyz";
  ExportEinstellungen(falsch);
  Frame18& panel = *fenster_->frame18;
  panel.MSFlexGrid10->SetRows(1);
  panel.MSFlexGrid10->SetCols(1);
  panel.MSFlexGrid10->SetTextMatrix(0, 0, "vorher");
  panel.cmd_LumioLoadListe->click();
  panel.LumioLoadTolvListeAlle->click();
  EXPECT_EQ(panel.MSFlexGrid10->TextMatrix(0, 0), "vorher");
  EXPECT_TRUE(fragen.empty());

  panel.show();
  panel.cmd_LumioStartImport->click();
  ASSERT_EQ(fragen.size(), 1u);
  EXPECT_EQ(fragen[0].rfind("Keine Verbindung zur Export DB", 0), 0u) << fragen[0];
  EXPECT_NE(fragen[0].find(server_.port), std::string::npos) << fragen[0];
  EXPECT_EQ(fragen[0].find(falsch), std::string::npos) << fragen[0];
  EXPECT_TRUE(fenster_->ausRohdaten->cmdRBEintragenAbbrechen->isHidden());
  EXPECT_FALSE(panel.isHidden());
}

// The selected collector's raw rows into the portal readings, input by input: a free input is
// reported, "RB Abbrechen" during input 3 ends the run after it; the buttons switch back and
// the panel stays hidden. Text2(3) names a single input.
TEST_F(PortalCommandsMariaDbTest, RawDataImportWithItsCancel) {
  Portal(
      {"INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_io_nr) "
       "VALUES (31, 1, 3, 1), (33, 1, 3, 3), (34, 1, 3, 4)"});
  testing::CreateRawTable("Z2519", 4, false);
  for (int k = 0; k < 3; ++k) {
    rohdaten.Execute(
        "INSERT INTO Z2519 (TM, MEZ, DateiNr, E001, E002, E003, E004, Databox_ID) "
        "VALUES (" +
        std::to_string(1700000000 + 900 * k) + ", 1, 0, " + std::to_string(10 + k) + ", 0, " +
        std::to_string(30 + k) + ", 40, 0)");
  }
  AktTolv.iername = "Z2519";
  AktTolv.AnzEing = 4;
  AktTolv.Eing[1].lznr = 501;
  AktTolv.Eing[3].lznr = 503;
  AktTolv.Eing[4].lznr = 504;
  Frame18& panel = *fenster_->frame18;
  panel.show();
  // The operator presses "RB Abbrechen" once input 3 is under way.
  QTimer bediener;
  QObject::connect(&bediener, &QTimer::timeout, [this] {
    const std::vector<std::string> zeilen = LogZeilen();
    if (!zeilen.empty() && zeilen[0] == "Z2519 Eingang 3 eintragen " &&
        !fenster_->ausRohdaten->cmdRBEintragenAbbrechen->isHidden()) {
      fenster_->ausRohdaten->cmdRBEintragenAbbrechen->click();
    }
  });
  bediener.start(0);
  panel.cmd_LumioStartImport->click();
  bediener.stop();

  const std::vector<std::string> zeilen = LogZeilen();
  std::string alle;
  for (const std::string& z : zeilen) alle += z + "\n";
  EXPECT_EQ(zeilen[0], "Abgebrochen bei Eingang 3 eintragen ") << alle;
  EXPECT_NE(alle.find("Z2519 Eingang 2 Frei \n"), std::string::npos) << alle;
  EXPECT_NE(alle.find("Z2519 Eingang 1 eintragen \n"), std::string::npos) << alle;
  EXPECT_EQ(alle.find("Eingang 4"), std::string::npos) << alle;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, count(*) FROM lumio_meter_readings_001 GROUP BY "
                    "meter_id ORDER BY meter_id"),
            Rows{"31|3"});
  EXPECT_TRUE(fenster_->ausRohdaten->cmdRBEintragenAbbrechen->isHidden());
  EXPECT_FALSE(fenster_->ausRohdaten->cmdRB6DateienerzeugenAlle->isHidden());
  EXPECT_EQ(fenster_->lbstatus->text().toStdString(), "Fertig");
  EXPECT_TRUE(panel.isHidden());

  // Input 4 alone.
  panel.Text2_3->setText("4");
  panel.cmd_LumioStartImport->click();
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, count(*) FROM lumio_meter_readings_001 GROUP BY "
                    "meter_id ORDER BY meter_id"),
            (Rows{"31|3", "34|3"}));
  EXPECT_EQ(LogZeilen()[0].find("Z2519 Eingang 4"), std::string::npos);
}

}  // namespace
}  // namespace orvo
